#pragma once

#include "filter/ui/FilteredWindow.h"
#include "parent/ParentAccess.h"

#include <QPointer>
#include <QWidget>

class NavigationFilter;
class QPushButton;
class SafeListUpdater;
class Toolbar;
class WebView;
struct NavigationRequest;

// The browser window: the main window fMain, and every popup window (the same class with
// isPopup() set). It owns its control, toolbar, safe site list and copy of the password store.
class BrowserWindow : public QWidget, public FilteredWindow {
    Q_OBJECT
public:
    explicit BrowserWindow(QWidget *parent = nullptr);
    ~BrowserWindow() override;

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
    void releaseSafeList();

    // Calls into the other parts of the program.
    void loadParentAccess();
    bool setUpParentPassword();
    void loadSafeList();
    bool isAllowedUrl(const QString &address);
    void checkSchedule();
    void checkSafeListUpdate();

    NavigationFilter &filter() { return *m_filter; }
    SafeListUpdater &updater() { return *m_updater; }

    // FilteredWindow
    WebView *browser() override { return m_webView; }
    QWidget *windowWidget() override { return this; }
    QWidget *mainWindowWidget() override;
    FilteredWindow *newPopup(bool ownedByThis) override;
    void showPopup() override;
    void closeWindow() override;
    void logEvent(const QString &text) override;

    void showTraceWindow();

    // The popup windows that are still open (tests and program end).
    static QList<BrowserWindow *> popups();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectControl();

    Toolbar *m_toolbar;
    WebView *m_webView;
    QPushButton *m_ageFileButton;
    QPushButton *m_traceButton;
    QPushButton *m_testDownloadButton;
    ParentAccess m_access;
    NavigationFilter *m_filter;
    SafeListUpdater *m_updater;
    bool m_shown = false;
    bool m_closing = false;
    // Shown maximised, and no one has changed the state since (see event()).
    bool m_keepOpeningState = false;
    bool m_nativeWindowReplaced = false;
};

extern BrowserWindow *fMain;
