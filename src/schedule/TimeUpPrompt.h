#pragma once

#include <QDateTime>
#include <optional>

// What the schedule guard asks of the time-is-up prompt: show it and wait; the end of the
// granted time when the parent granted some, nothing when they chose to end the program.
class TimeUpPrompt {
public:
    virtual ~TimeUpPrompt() = default;
    virtual std::optional<QDateTime> askForMoreTime() = 0;
};
