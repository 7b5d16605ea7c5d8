#pragma once

#include <thread>

// Loads into memory, on a worker thread, the plugin libraries that start-up later loads on the
// window's thread (the network information backends of the update check, the SQLite driver of
// the activity record, the SVG icon engine of the logo), so that thread finds them loaded and
// linked. Qt loads them itself as before; this only does the slow part early, beside the engine's
// start. The destructor waits for the loading.
class PluginsAhead {
public:
    PluginsAhead();
    ~PluginsAhead();
    PluginsAhead(const PluginsAhead &) = delete;
    PluginsAhead &operator=(const PluginsAhead &) = delete;

private:
    std::thread m_thread;
};
