#include "filter/ui/NavigationFilter.h"

#include "filter/ui/BrowserWindow.h"
#include "platform/ui/WebBrowserControl.h"

NavigationFilter::NavigationFilter(BrowserWindow &window) : m_window(window) {}

// Placeholders until the navigation filter is built: everything passes.
void NavigationFilter::wb1BeforeNavigate2(NavigationRequest &request)
{
    m_window.LogEvent(QStringLiteral("Navigate URL:") + request.address
                      + QStringLiteral(" >>> TargetFrameName:") + request.targetFrame);
}

void NavigationFilter::wb1NavigateComplete2(const QString &address)
{
    m_window.LogEvent(QStringLiteral("Navigate Complete: ") + address);
}

void NavigationFilter::wb1DocumentComplete(const QString &, bool) {}
void NavigationFilter::wb1DownloadBegin() {}
void NavigationFilter::wb1DownloadComplete() {}

void NavigationFilter::wb1Quit()
{
    m_window.LogEvent(QStringLiteral("wb1 quitting"));
    m_window.CloseWindow();
}

void NavigationFilter::wb1CloseQuery(bool &mayClose)
{
    m_window.LogEvent(QStringLiteral("WB1.CloseQuery"));
    mayClose = true;
    m_window.CloseWindow();
}

BrowserWindow *NavigationFilter::wb1NewWindow2()
{
    m_window.LogEvent(QStringLiteral("NEW window "));
    BrowserWindow *popup = m_window.NewPopup(false);
    popup->ShowPopup();
    return popup;
}

void NavigationFilter::LoadSafeList() {}

bool NavigationFilter::IsAllowedURL(const QString &)
{
    return true;
}
