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
// FIsPopup set). It owns its control, toolbar, safe site list and copy of the password store.
class BrowserWindow : public QWidget, public FilteredWindow {
    Q_OBJECT
public:
    explicit BrowserWindow(QWidget *parent = nullptr);
    ~BrowserWindow() override;

    Toolbar *pnlToolbar;
    WebView *wb1;
    QPushButton *btnAgeFile;
    QPushButton *btnDebugLog;
    QPushButton *btnDownloadTest;

    // This window's copy of the password store (FParentPassword, FHintQuestion, FHintAnswer).
    ParentAccess access;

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
    WebView *browser() override { return wb1; }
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
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectControl();

    NavigationFilter *m_filter;
    SafeListUpdater *m_updater;
    bool m_shown = false;
    bool m_closing = false;
};

extern BrowserWindow *fMain;
