#pragma once

// Whether the machine has a network connection beyond loopback.
class NetworkState {
public:
    virtual ~NetworkState() = default;
    virtual bool isOnline() const;

    static NetworkState &instance();
    // Installs a replacement (tests); nullptr restores the real one. Not owned.
    static void install(NetworkState *state);
};
