#include "schedule/ActiveTime.h"

qint64 ActiveTime::tick(const QDateTime &now, bool windowActive)
{
    if (m_day != now.date()) {
        m_day = now.date();
        m_used = 0;
    }
    if (m_lastTick.isValid() && m_lastTick.date() == now.date() && windowActive &&
        m_lastInput.isValid()) {
        // Only the part of the interval before the idle limit ran out is used.
        const QDateTime idleFrom = m_lastInput.addSecs(IdleSeconds);
        const QDateTime end = qMin(now, idleFrom);
        if (end > m_lastTick)
            m_used += m_lastTick.secsTo(end);
    }
    m_lastTick = now;
    return m_used;
}

void ActiveTime::resume(const QDate &day, qint64 seconds)
{
    m_day = day;
    m_used = seconds;
}
