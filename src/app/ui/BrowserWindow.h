#pragma once

#include "filter/ui/FilteredWindow.h"
#include "parent/ParentAccess.h"

#include <QPointer>
#include <QWidget>

class NavigationFilter;
class Program;
class QPushButton;
class QWindow;
class SafeListUpdater;
class Toolbar;
class WebView;
struct NavigationRequest;

// The browser window: the program's main window, and every popup window (the same class with
// isPopup() set). It owns its control, toolbar, updater and copy of the password store; the lists
// and dialogs it uses belong to the program.
class BrowserWindow : public QWidget, public FilteredWindow {
    Q_OBJECT
public:
    explicit BrowserWindow(Program &program, QWidget *parent = nullptr);
    ~BrowserWindow() override;

    // The font of the window and of its controls.
    static QFont windowFont();

    Program &program() const { return m_program; }

    Toolbar *toolbar() const { return m_toolbar; }
    WebView *webView() const { return m_webView; }
    QPushButton *ageFileButton() const { return m_ageFileButton; }
    QPushButton *traceButton() const { return m_traceButton; }
    QPushButton *testDownloadButton() const { return m_testDownloadButton; }
    // This window's copy of the password store (FParentPassword, FHintQuestion, FHintAnswer).
    ParentAccess &access() { return m_access; }
    const ParentAccess &access() const { return m_access; }

    // Life cycle.
    void initialise();
    void handleFirstShow();
    void handleActivation();
    void prepareToClose(bool &canClose);
    void handleClosed();
    bool isClosing() const { return m_closing; }

    // Calls into the other parts of the program.
    void loadParentAccess();
    bool setUpParentPassword();
    void loadSafeList();
    bool isAllowedUrl(const QString &address);
    void checkSchedule();
    void checkSafeListUpdate();

    NavigationFilter &filter() { return *m_filter; }
    // Whether this window's lists cover the address; false once the window is being torn down.
    bool covers(const QString &address);
    SafeListUpdater &updater() { return *m_updater; }

    // FilteredWindow
    SafeSites &safeSites() override;
    SafeSites &runApprovals() override;
    ParentSiteList *parentSites() override;
    ApprovalDialog *approvalDialog() override;
    SiteTitleDialog *siteTitleDialog() override;
    WebView *browser() override { return m_webView; }
    QWidget *windowWidget() override { return this; }
    QWidget *mainWindowWidget() override;
    FilteredWindow *newPopup(bool ownedByThis) override;
    void showPopup() override;
    void closeWindow() override;
    void showPageEnded() override;
    QWidget *pageEndedPanel() const { return m_pageEnded; }
    void logEvent(const QString &text) override;

    void showTraceWindow();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectControl();
    // Follows the program's focus; an activation is the focus coming to this window from
    // another browser window. Each window keeps its own record of where the focus was.
    void handleFocusWindowChanged(QWindow *window);

    Program &m_program;
    Toolbar *m_toolbar;
    WebView *m_webView;
    QPushButton *m_ageFileButton;
    QPushButton *m_traceButton;
    QPushButton *m_testDownloadButton;
    QWidget *m_pageEnded = nullptr;
    ParentAccess m_access;
    NavigationFilter *m_filter;
    SafeListUpdater *m_updater;
    bool m_shown = false;
    bool m_closing = false;
    // Shown maximised, and no one has changed the state since (see event()).
    bool m_keepOpeningState = false;
    bool m_nativeWindowReplaced = false;
    // The window that had the focus last, whether it was a browser window (kept apart: the
    // window may be gone by the next change), and whether this window has had the focus yet.
    QPointer<QWindow> m_lastFocusWindow;
    bool m_lastFocusWasBrowser = false;
    bool m_hadFocus = false;
};
