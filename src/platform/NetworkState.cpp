#include "platform/NetworkState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {
NetworkState realState;
NetworkState *current = &realState;

bool anyInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}
} // namespace

bool NetworkState::isOnline() const
{
    static const bool haveBackend =
        QNetworkInformation::loadDefaultBackend() &&
        QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
    if (haveBackend) {
        const auto r = QNetworkInformation::instance()->reachability();
        if (r != QNetworkInformation::Reachability::Unknown)
            return r == QNetworkInformation::Reachability::Online ||
                   r == QNetworkInformation::Reachability::Site;
    }
    return anyInterfaceUp();
}

NetworkState &NetworkState::instance()
{
    return *current;
}

void NetworkState::install(NetworkState *state)
{
    current = state ? state : &realState;
}
