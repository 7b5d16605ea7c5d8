#pragma once

#include <QFont>
#include <QList>
#include <thread>

// Reads the system's fonts on a worker thread, beside the engine's start: fontconfig's setup and
// caches, Qt's font database and the families that stand in for the given fonts. Reading them
// takes tens of milliseconds, and both the first window's widgets and the engine, which reads the
// same fontconfig setup in this process as it starts, would otherwise wait for it on the window's
// thread. Qt's font database may be used from any thread. The destructor waits for the reading.
class FontsAhead {
public:
    explicit FontsAhead(QList<QFont> fonts);
    ~FontsAhead();
    FontsAhead(const FontsAhead &) = delete;
    FontsAhead &operator=(const FontsAhead &) = delete;

private:
    std::thread m_thread;
};
