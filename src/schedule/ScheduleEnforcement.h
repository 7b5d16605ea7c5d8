#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class WeeklySchedule;

// The rules of schedule enforcement, free of timers and windows: whether a moment is locked,
// whether time is up, the end of a grant and what the extension box shows.
class ScheduleEnforcement {
public:
    // The child is told this many minutes before time is up, to finish what they do.
    static constexpr int warningMinutes = 5;

    explicit ScheduleEnforcement(const WeeklySchedule *matrix = nullptr)
        : m_matrix(matrix)
    {}
    void setMatrix(const WeeklySchedule *matrix) { m_matrix = matrix; }

    // The zero date-time, 30 December 1899 00:00: no extension has been granted.
    static QDateTime zeroDateTime();
    // ISO day of the week (Monday = 1) and hour slot (hour 0 is slot 24) of a moment.
    static int dayOf(const QDateTime &moment);
    static int slotOf(const QDateTime &moment);
    // t plus the minutes, as the prompt's grant counts them.
    static QDateTime addMinutes(const QDateTime &t, qint64 minutes);
    // The minutes box's text as a whole number; throws Failure "'<text>' is not a valid integer
    // value" for anything else.
    static int minutesFromText(const QString &text);

    // True only when the moment's cell holds slotDisallowed.
    bool isLockedAt(const QDateTime &moment) const;
    // The check's question: locked now, and no extension running (now > m_allowedUntil).
    bool timeIsUp(const QDateTime &now) const;

    // The moment time will be up, when that comes within the next minutes and time is not up
    // yet: the start of a locked hour, or the end of a grant that runs out in a locked hour.
    std::optional<QDateTime> timeUpWithin(const QDateTime &now, int minutes) const;

    struct ExtensionDisplay {
        bool visible;
        QString text;
    };
    // What the extension box becomes at now; nullopt when it is to be left as it is.
    std::optional<ExtensionDisplay> extensionDisplay(const QDateTime &now) const;

    // The end of the running or last extension.
    QDateTime allowedUntil() const { return m_allowedUntil; }
    void setAllowedUntil(const QDateTime &value) { m_allowedUntil = value; }

private:
    const WeeklySchedule *m_matrix;

    QDateTime m_allowedUntil = zeroDateTime();
};
