#pragma once

#include "platform/NetworkState.h"

// A network state the test sets, online unless told otherwise; installed while it lives.
class SettableNetwork : public NetworkState {
public:
    SettableNetwork();
    ~SettableNetwork() override;
    bool isOnline() const override { return online; }
    bool online = true;
};
