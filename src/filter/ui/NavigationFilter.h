#pragma once

#include <QString>

class BrowserWindow;
struct NavigationRequest;

// The gate between the child and the web, for one browser window: the handlers of its control's
// navigation events and the classification of addresses.
class NavigationFilter {
public:
    explicit NavigationFilter(BrowserWindow &window);

    void wb1BeforeNavigate2(NavigationRequest &request);
    void wb1NavigateComplete2(const QString &address);
    void wb1DocumentComplete(const QString &address, bool ok);
    void wb1DownloadBegin();
    void wb1DownloadComplete();
    void wb1Quit();
    void wb1CloseQuery(bool &mayClose);
    // Returns the window's control for a page that asks for a window of its own.
    BrowserWindow *wb1NewWindow2();

    void LoadSafeList();
    bool IsAllowedURL(const QString &address);

private:
    BrowserWindow &m_window;
};
