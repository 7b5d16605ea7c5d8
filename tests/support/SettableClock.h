#pragma once

#include "platform/Clock.h"

// A clock that stands still at a moment the test sets; installed while it lives. The program
// still reads the moment in the machine's zone.
class SettableClock : public Clock {
public:
    explicit SettableClock(const QDateTime &start = QDateTime::currentDateTime());
    ~SettableClock() override;
    QDateTime utcNow() const override { return m_now.toUTC(); }
    void set(const QDateTime &when) { m_now = when; }
    void advanceSecs(qint64 secs) { m_now = m_now.addSecs(secs); }
    void advanceMSecs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
