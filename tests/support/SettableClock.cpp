#include "SettableClock.h"

SettableClock::SettableClock(const QDateTime &start)
    : m_now(start)
{
    Clock::install(this);
}

SettableClock::~SettableClock()
{
    Clock::install(nullptr);
}
