#include "schedule/ScheduleEnforcement.h"

#include "platform/Failure.h"
#include "schedule/WeeklySchedule.h"

QDateTime ScheduleEnforcement::zeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

int ScheduleEnforcement::dayOf(const QDateTime &moment)
{
    return moment.date().dayOfWeek();
}

int ScheduleEnforcement::slotOf(const QDateTime &moment)
{
    const int hour = moment.time().hour();
    return hour == 0 ? 24 : hour;
}

QDateTime ScheduleEnforcement::addMinutes(const QDateTime &t, qint64 minutes)
{
    return t.addSecs(minutes * 60);
}

int ScheduleEnforcement::minutesFromText(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok)
        throw Failure(QStringLiteral("'") + text +
                      QStringLiteral("' is not a valid integer value"));
    return n;
}

bool ScheduleEnforcement::isLockedAt(const QDateTime &moment) const
{
    if (!m_matrix || !moment.isValid())
        return false;
    return m_matrix->slot(dayOf(moment), slotOf(moment)) == slotDisallowed;
}

bool ScheduleEnforcement::timeIsUp(const QDateTime &now) const
{
    return isLockedAt(now) && now > m_allowedUntil;
}

std::optional<QDateTime> ScheduleEnforcement::timeUpWithin(const QDateTime &now, int minutes) const
{
    if (!now.isValid() || timeIsUp(now))
        return std::nullopt;
    QDateTime upAt;
    if (now <= m_allowedUntil) {
        // A grant that ends in a locked hour is up the moment it ends.
        if (isLockedAt(m_allowedUntil))
            upAt = m_allowedUntil;
    } else {
        const QDateTime nextHour = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
        if (isLockedAt(nextHour))
            upAt = nextHour;
    }
    if (!upAt.isValid() || now.secsTo(upAt) > qint64(minutes) * 60)
        return std::nullopt;
    return upAt;
}

std::optional<ScheduleEnforcement::ExtensionDisplay>
ScheduleEnforcement::extensionDisplay(const QDateTime &now) const
{
    if (!isLockedAt(now) && !isLockedAt(m_allowedUntil))
        return std::nullopt;
    return ExtensionDisplay{now < m_allowedUntil,
                            QStringLiteral("TEMPORARILY ALLOWED TO ") +
                                m_allowedUntil.toString(QStringLiteral("hh:mm"))};
}
