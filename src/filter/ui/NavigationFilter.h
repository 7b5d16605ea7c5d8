#pragma once

#include <QString>

class FilteredWindow;
struct NavigationRequest;

// The gate between the child and the web, for one browser window: the handlers of its control's
// navigation events and the classification of addresses. The addresses come from the control
// in the engine's canonical form, so the classification looks at the host the engine connects
// to. A handler that fails throws; the window runs it inside HandlerGuard, which refuses the
// navigation.
class NavigationFilter {
public:
    explicit NavigationFilter(FilteredWindow &window);

    void handleNavigationRequest(NavigationRequest &request);
    void handleArrival(const QString &address);
    void handleDocumentLoaded(const QString &address, bool ok);
    void handleLoadingStarted();
    void handleLoadingEnded();
    void handleRenderProcessEnded();
    void handleCloseRequest(bool &mayClose);
    // Returns the window's control for a page that asks for a window of its own.
    FilteredWindow *handleNewWindowRequest();
    // Hands a navigation that asks for a new window to a new popup window; true when it did.
    bool openInPopup(NavigationRequest &request);

    void loadSafeList();
    bool isAllowedUrl(const QString &address);
    bool inParentList(const QString &address);
    bool inSafeList(const QString &address);
    bool askParentApproval(const QString &address);
    QString askSiteTitle();

    // True while the unknown-page window asks about an address of this window; the window must
    // not be destroyed meanwhile, since the navigation that asked is still on the stack.
    bool isAsking() const { return m_asking > 0; }

private:
    // Takes the control away from a page that may not be shown.
    void leavePage();

    FilteredWindow &m_window;
    int m_asking = 0;
};
