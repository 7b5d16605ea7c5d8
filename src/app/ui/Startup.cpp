#include "app/ui/Startup.h"

#include "app/ui/TraceWindow.h"
#include "app/ui/BrowserWindow.h"
#include "filter/ui/SafeSearchInterceptor.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"
#include "platform/ui/KeyReleaseGuard.h"
#include "platform/ui/WebView.h"
#include "update/ui/DownloadProgressWindow.h"

#include <QApplication>
#include <QIcon>
#include <QWebEngineProfile>
#include <QtGlobal>

namespace {

// Every request of the shared profile gets the safe-search headers, from the first page on.
void installSafeSearch()
{
    static bool installed = false;
    if (installed)
        return;
    QWebEngineProfile *profile = WebView::sharedProfile();
    profile->setUrlRequestInterceptor(new SafeSearchInterceptor(profile));
    installed = true;
}

} // namespace

namespace Startup {

void createWindows()
{
    installSafeSearch();
    KeyReleaseGuard::install();
    // The icon of every window and of the program in the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wisplet/wisplet.svg")));
    // fMain first: its creation reads only the password store; everything that needs the other
    // windows runs later, from its showing and activation.
    fMain = new BrowserWindow;
    fMain->setWindowState(Qt::WindowMaximized);
    ParentAccess::setMain(&fMain->access());
    dmMain = new ParentSiteList;
    fParentPass = new UnknownPageDialog;
    fTimePass = new TimeUpDialog;
    fPasswordDlg = new PasswordDialog;
    fViewSites = new FavouritesDialog;
    fSettings = new SettingsDialog;
    dlgGetTitle = new SiteTitleDialog;
    fDownloadProgress = new DownloadProgressWindow;
    fGetPass = new SetPasswordDialog;
    fGetHint = new SecurityQuestionDialog;
    fDebugWindow = new TraceWindow;
    fHelpSched = new ScheduleHelpDialog;
    fApproveDlg = new ApprovalDialog;
}

namespace {
template <typename T> void destroy(T *&p)
{
    delete p;
    p = nullptr;
}
} // namespace

void destroyWindows()
{
    for (BrowserWindow *p : BrowserWindow::popups())
        if (!p->parent())
            delete p;
    destroy(fMain);
    destroy(fApproveDlg);
    destroy(fHelpSched);
    destroy(fDebugWindow);
    destroy(fGetHint);
    destroy(fGetPass);
    destroy(fDownloadProgress);
    destroy(dlgGetTitle);
    destroy(fSettings);
    destroy(fViewSites);
    destroy(fPasswordDlg);
    destroy(fTimePass);
    destroy(fParentPass);
    // The parent's site list is written on the way out, after every window that uses it is gone.
    destroy(dmMain);
}

} // namespace Startup
