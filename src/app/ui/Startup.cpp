#include "app/ui/Startup.h"

#include "app/ui/TfDebugWindow.h"
#include "app/ui/TfMain.h"
#include "parent/TdmMain.h"
#include "parent/ui/TdlgGetTitle.h"
#include "parent/ui/TfApproveDlg.h"
#include "parent/ui/TfGetPass.h"
#include "parent/ui/TfParentPass.h"
#include "parent/ui/TfPasswordDlg.h"
#include "parent/ui/TfViewSites.h"
#include "parent/ui/TfgetHint.h"
#include "schedule/ui/TfHelpSched.h"
#include "schedule/ui/TfSettings.h"
#include "schedule/ui/TfTimePass.h"
#include "update/ui/TfDownloadProgress.h"

#include <QApplication>
#include <QIcon>
#include <QtGlobal>

// Resources live in a static library; they must be registered by hand, outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(wisplet);
}

namespace Startup {

void CreateForms()
{
    initResources();
    // After the resources exist: the icon of every window and of the program in the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wisplet/wisplet.svg")));
    // fMain first: its creation reads only the password store; everything that needs the other
    // windows runs later, from its showing and activation.
    fMain = new TfMain;
    fMain->setWindowState(Qt::WindowMaximized);
    ParentAccess::setMain(&fMain->access);
    dmMain = new TdmMain;
    fParentPass = new TfParentPass;
    fTimePass = new TfTimePass;
    fPasswordDlg = new TfPasswordDlg;
    fViewSites = new TfViewSites;
    fSettings = new TfSettings;
    dlgGetTitle = new TdlgGetTitle;
    fDownloadProgress = new TfDownloadProgress;
    fGetPass = new TfGetPass;
    fGetHint = new TfgetHint;
    fDebugWindow = new TfDebugWindow;
    fHelpSched = new TfHelpSched;
    fApproveDlg = new TfApproveDlg;
}

namespace {
template <typename T> void destroy(T *&p)
{
    delete p;
    p = nullptr;
}
} // namespace

void DestroyForms()
{
    for (TfMain *p : TfMain::popups())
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
