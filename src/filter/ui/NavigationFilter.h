#pragma once

#include "filter/SafeListFile.h"
#include "filter/SafeListLoader.h"
#include "filter/SiteClassifier.h"
#include "parent/Approval.h"

#include <QString>
#include <optional>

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

    // Begins reading the safe list file on a worker thread (at the window's first showing),
    // unless a download is replacing it.
    void startLoadingSafeList();
    // Reads the safe list file now, unless a download is replacing it.
    void loadSafeList();
    // The classification, and failing it the parent's approval.
    bool isAllowedUrl(const QString &address);
    // The classification of an address without asking anybody. The parent's list's cursor moves
    // to the covering record, or past the last one when the parent's list does not cover it.
    SiteClassifier::Coverage classify(const QString &address);
    // Whether the lists cover the address (or it is about:blank), asking nobody and moving
    // nothing: the profile's request gate asks this of every window.
    bool covers(const QString &address);
    bool askParentApproval(const QString &address);
    QString askSiteTitle();

    // True while the unknown-page window asks about an address of this window; the window must
    // not be destroyed meanwhile, since the navigation that asked is still on the stack.
    bool isAsking() const { return m_asking > 0; }

    // The activity record: the page the window shows now (its time on the page ends at the
    // next page or when the window goes), and its title once the engine tells it.
    void recordTitle(const QString &title);
    void recordLeaving();

private:
    SiteClassifier::Coverage coverage(const QString &address);
    QString windowName() const;
    void recordPage(const QString &address);
    void recordApproval(Approval approval, const QString &address, const QString &site);
    void provideStarterList();
    void tellSafeListProblem(SafeListFile::Result result);
    // Takes the control away from a page that may not be shown.
    void leavePage();
    // Waits for a read begun by startLoadingSafeList and puts its list in place, unless the
    // window's list changed meanwhile (a download or an approval is newer than the file read).
    void finishLoadingSafeList();
    // Before the safe list is consulted: the list must be there.
    void makeSafeListReady();

    FilteredWindow &m_window;
    int m_asking = 0;
    bool m_arrivalWhileAsking = false;
    // The activity record's row of the page shown; 0: none.
    qint64 m_pageRow = 0;
    SafeListLoader m_loader;
    quint64 m_loadingGeneration = 0;
    // The safe list's last problem told in this window.
    std::optional<SafeListFile::Result> m_toldSafeList;
};
