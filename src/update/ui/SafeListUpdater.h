#pragma once

class BrowserWindow;

// Keeps a window's copy of the maker's safe site list fresh, at most once a day.
class SafeListUpdater {
public:
    explicit SafeListUpdater(BrowserWindow &window);
    void CheckSafeListUpdate();

private:
    BrowserWindow &m_window;
};
