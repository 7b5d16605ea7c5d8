#pragma once

#include <QString>
#include <functional>

// Every event handler runs through here: a failure never crosses into Qt or the engine; it is
// shown in the standard error box with its message and the program goes on.
namespace HandlerGuard {

// Runs fn; false when it failed (the failure has been shown).
bool run(const std::function<void()> &fn);

// For a navigation: on failure *cancel becomes true, so a failure never lets a page through.
void runNavigation(bool *cancel, const std::function<void()> &fn);

// The message of the exception being handled (call inside a catch block).
QString currentMessage();

} // namespace HandlerGuard
