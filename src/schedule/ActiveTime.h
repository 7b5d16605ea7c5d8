#pragma once

#include <QDate>
#include <QDateTime>

// The time a day's allowance counts: between two ticks, the time passes as used when a browser
// window was active and the last input came less than IdleSeconds before. A new day starts
// from zero; a clock set back counts nothing.
class ActiveTime {
public:
    static constexpr qint64 IdleSeconds = 5 * 60;

    void input(const QDateTime &when) { m_lastInput = when; }
    // Counts the time since the last tick; returns the seconds used today.
    qint64 tick(const QDateTime &now, bool windowActive);
    qint64 usedSeconds(const QDate &day) const { return day == m_day ? m_used : 0; }
    // What an earlier run of the day used (from the record), counted on from there.
    void resume(const QDate &day, qint64 seconds);

private:
    QDateTime m_lastTick;
    QDateTime m_lastInput;
    QDate m_day;
    qint64 m_used = 0;
};
