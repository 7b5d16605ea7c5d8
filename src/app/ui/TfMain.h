#pragma once

#include "filter/ui/BrowserWindow.h"
#include "parent/ParentAccess.h"

#include <QPointer>
#include <QWidget>

class NavigationFilter;
class QPushButton;
class SafeListUpdater;
class Toolbar;
class WebBrowserControl;
struct NavigationRequest;

// The browser window: the main window fMain, and every popup window (the same class with
// FIsPopup set). It owns its control, toolbar, safe site list and copy of the password store.
class TfMain : public QWidget, public BrowserWindow {
    Q_OBJECT
public:
    explicit TfMain(QWidget *parent = nullptr);
    ~TfMain() override;

    Toolbar *pnlToolbar;
    WebBrowserControl *wb1;
    QPushButton *btnAgeFile;
    QPushButton *btnDebugLog;
    QPushButton *btnDownloadTest;

    // This window's copy of the password store (FParentPassword, FHintQuestion, FHintAnswer).
    ParentAccess access;

    // Life cycle.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormCloseQuery(bool &canClose);
    void FormClose();
    void FormDestroy();

    // Calls into the other parts of the program.
    void LoadParentAccess();
    bool SetUpParentPassword();
    void LoadSafeList();
    bool IsAllowedURL(const QString &address);
    void CheckSchedule();
    void CheckSafeListUpdate();

    NavigationFilter &filter() { return *m_filter; }
    SafeListUpdater &updater() { return *m_updater; }

    // BrowserWindow
    WebBrowserControl *browser() override { return wb1; }
    QWidget *windowWidget() override { return this; }
    QWidget *mainWindowWidget() override;
    BrowserWindow *NewPopup(bool ownedByThis) override;
    void ShowPopup() override;
    void CloseWindow() override;
    void LogEvent(const QString &text) override;

    void btnDebugLogClick();

    // The popup windows that are still open (tests and program end).
    static QList<TfMain *> popups();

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

extern TfMain *fMain;
