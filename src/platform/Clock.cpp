#include "platform/Clock.h"

namespace {
Clock systemClock;
Clock *current = &systemClock;
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

Clock &Clock::instance()
{
    return *current;
}

void Clock::install(Clock *clock)
{
    current = clock ? clock : &systemClock;
}
