#pragma once

#include <QDateTime>

// Local date and time now. Every time rule of the program reads it here, so tests can set the moment.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;

    static Clock &instance();
    // Installs a replacement (tests); nullptr restores the system clock. Not owned.
    static void install(Clock *clock);
};
