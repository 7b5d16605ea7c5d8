#include "platform/HandlerGuard.h"

#include "platform/Failure.h"
#include "platform/Notices.h"

#include <exception>

namespace HandlerGuard {

QString currentMessage()
{
    try {
        throw;
    } catch (const Failure &f) {
        return f.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool run(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        Notices::instance().error(currentMessage());
        return false;
    }
}

void runNavigation(bool *cancel, const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        *cancel = true;
        Notices::instance().error(currentMessage());
    }
}

} // namespace HandlerGuard
