#pragma once

#include <QDateTime>
#include <QTimeZone>

// Local date and time now. Every time rule of the program reads it here, so tests can set the
// moment.
class Clock {
public:
    virtual ~Clock() = default;
    // Now in the machine's time zone (/etc/localtime), whatever TZ says.
    QDateTime now() const;
    // The moment now, as UTC; a replacement (tests) sets the moment, never the zone.
    virtual QDateTime utcNow() const;
    static QTimeZone machineTimeZone();

    static Clock &instance();
    // Installs a replacement (tests); nullptr restores the system clock. Not owned.
    static void install(Clock *clock);
};
