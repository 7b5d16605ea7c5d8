#include "SettableNetwork.h"

SettableNetwork::SettableNetwork()
{
    NetworkState::install(this);
}

SettableNetwork::~SettableNetwork()
{
    NetworkState::install(nullptr);
}
