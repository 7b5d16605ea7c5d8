#include "app/ui/Program.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Toolbar.h"
#include "app/ui/TraceWindow.h"
#include "filter/ui/NavigationFilter.h"
#include "filter/ui/RequestGate.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "platform/ActivityLog.h"
#include "platform/PluginsAhead.h"
#include "platform/Trace.h"
#include "platform/ui/FontsAhead.h"
#include "platform/ui/KeyReleaseGuard.h"
#include "platform/ui/WebView.h"
#include "schedule/TimeUpPrompt.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeLeftWarning.h"
#include "schedule/ui/TimeUpDialog.h"
#include "update/ui/DownloadProgressWindow.h"
#include "update/ui/SafeListUpdater.h"

#include <QApplication>
#include <QIcon>
#include <QWebEngineProfile>
#include <QWindow>

namespace {

// Every request of the shared profile passes the request gate, which also adds the safe-search
// headers, from the first page on.
void installRequestGate()
{
    static bool installed = false;
    if (installed)
        return;
    QWebEngineProfile *profile = WebView::sharedProfile();
    profile->setUrlRequestInterceptor(new RequestGate(profile));
    installed = true;
}

} // namespace

class Program::LazyTimeUpPrompt : public TimeUpPrompt {
public:
    explicit LazyTimeUpPrompt(Program &program)
        : m_program(program)
    {}
    std::optional<QDateTime> askForMoreTime() override
    {
        return m_program.timeUpDialog()->askForMoreTime();
    }

private:
    Program &m_program;
};

Program::Program()
    : m_scheduleGuard(nullptr)
{
    // The fonts are read, Sites.cds is read, and the plugins the windows' first steps use are
    // loaded, on worker threads while the engine starts on this one.
    const FontsAhead fonts(
        {QApplication::font(), BrowserWindow::windowFont(), Toolbar::addressBoxFont()});
    ParentSiteList::ReadAhead sitesAhead = ParentSiteList::ReadAhead::start();
    const PluginsAhead plugins;
    installRequestGate();
    // A page or frame is let through when the lists cover it in any window: the run's approvals
    // are everyone's, "this page" approvals and safe lists are a window's own.
    RequestGate::setJudge(
        [this](const QString &address) {
            if (m_mainWindow && m_mainWindow->covers(address))
                return true;
            for (BrowserWindow *p : popups())
                if (p->covers(address))
                    return true;
            return false;
        },
        [](const QString &text) { logEvent(text); });
    KeyReleaseGuard::install();
    ActivityLog::openForProgram();
    // The icon of every window and of the program in the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wisplet/wisplet.svg")));
    // The main window first: its creation reads only the password store; everything that needs
    // the other windows runs later, from its showing and activation.
    m_mainWindow = new BrowserWindow(*this);
    m_mainWindow->setWindowState(Qt::WindowMaximized);
    ParentAccess::setMain(&m_mainWindow->access());
    m_parentSites = new ParentSiteList(nullptr, std::move(sitesAhead));
    m_timeUpPrompt = std::make_unique<LazyTimeUpPrompt>(*this);
    m_scheduleGuard.setPrompt(m_timeUpPrompt.get());
    // What the settings window's creation reads, in its place: schedule.dat into the guard's
    // schedule and Sites.cds into the parent's list. The window itself comes at its first use.
    SettingsDialog::readAtStart(m_scheduleGuard, m_parentSites);
    // The daily allowance counts while a browser window is active and the child is not idle.
    m_scheduleGuard.setWindowActive([this] {
        const QWidget *active = QApplication::activeWindow();
        return active && isBrowserWindow(active->windowHandle());
    });
    qApp->installEventFilter(m_scheduleGuard.inputWatch());
    m_scheduleGuard.start();
    m_timeLeftWarning = new TimeLeftWarning(&m_scheduleGuard.enforcement());
}

namespace {
template <typename T> void destroy(T *&p)
{
    delete p;
    p = nullptr;
}
} // namespace

Program::~Program()
{
    RequestGate::setJudge({});
    qApp->removeEventFilter(m_scheduleGuard.inputWatch());
    for (const QPointer<BrowserWindow> &p : std::as_const(m_popups))
        if (p && !p->parent())
            delete p.data();
    destroy(m_mainWindow);
    destroy(m_approvalDialog);
    destroy(m_scheduleHelpDialog);
    destroy(m_traceWindow);
    destroy(m_securityQuestionDialog);
    destroy(m_setPasswordDialog);
    destroy(m_downloadProgressWindow);
    destroy(m_siteTitleDialog);
    destroy(m_timeLeftWarning);
    destroy(m_settingsDialog);
    destroy(m_favouritesDialog);
    destroy(m_passwordDialog);
    m_scheduleGuard.setPrompt(nullptr);
    destroy(m_timeUpDialog);
    destroy(m_unknownPageDialog);
    // The parent's site list is written on the way out, after every window that uses it is gone.
    destroy(m_parentSites);
    // After the windows: the browser windows end their last page's time as they go.
    ActivityLog::closeForProgram();
}

UnknownPageDialog *Program::unknownPageDialog()
{
    if (!m_unknownPageDialog) {
        m_unknownPageDialog = new UnknownPageDialog;
        m_unknownPageDialog->setApprovalDialog(approvalDialog());
    }
    return m_unknownPageDialog;
}

TimeUpDialog *Program::timeUpDialog()
{
    if (!m_timeUpDialog) {
        m_timeUpDialog = new TimeUpDialog;
        m_timeUpDialog->setSecurityQuestionDialog(securityQuestionDialog());
    }
    return m_timeUpDialog;
}

PasswordDialog *Program::passwordDialog()
{
    if (!m_passwordDialog) {
        m_passwordDialog = new PasswordDialog;
        m_passwordDialog->setSecurityQuestionDialog(securityQuestionDialog());
    }
    return m_passwordDialog;
}

FavouritesDialog *Program::favouritesDialog()
{
    if (!m_favouritesDialog)
        m_favouritesDialog = new FavouritesDialog(m_parentSites);
    return m_favouritesDialog;
}

SettingsDialog *Program::settingsDialog()
{
    if (!m_settingsDialog) {
        m_settingsDialog = new SettingsDialog(m_scheduleGuard, m_parentSites, nullptr,
                                              SettingsDialog::Files::AlreadyRead);
        m_scheduleGuard.pauseWhileShown(m_settingsDialog);
        m_settingsDialog->setHelpDialog(scheduleHelpDialog());
    }
    return m_settingsDialog;
}

ScheduleHelpDialog *Program::scheduleHelpDialog()
{
    if (!m_scheduleHelpDialog)
        m_scheduleHelpDialog = new ScheduleHelpDialog;
    return m_scheduleHelpDialog;
}

DownloadProgressWindow *Program::downloadProgressWindow()
{
    if (!m_downloadProgressWindow)
        m_downloadProgressWindow = new DownloadProgressWindow;
    return m_downloadProgressWindow;
}

SiteTitleDialog *Program::siteTitleDialog()
{
    if (!m_siteTitleDialog)
        m_siteTitleDialog = new SiteTitleDialog;
    return m_siteTitleDialog;
}

SetPasswordDialog *Program::setPasswordDialog()
{
    if (!m_setPasswordDialog)
        m_setPasswordDialog = new SetPasswordDialog;
    return m_setPasswordDialog;
}

SecurityQuestionDialog *Program::securityQuestionDialog()
{
    if (!m_securityQuestionDialog)
        m_securityQuestionDialog = new SecurityQuestionDialog;
    return m_securityQuestionDialog;
}

TraceWindow *Program::traceWindow()
{
    if (!m_traceWindow)
        m_traceWindow = new TraceWindow;
    return m_traceWindow;
}

ApprovalDialog *Program::approvalDialog()
{
    if (!m_approvalDialog) {
        m_approvalDialog = new ApprovalDialog;
        m_approvalDialog->setSecurityQuestionDialog(securityQuestionDialog());
    }
    return m_approvalDialog;
}

BrowserWindow *Program::newPopup(BrowserWindow *owner)
{
    m_popups.removeAll(nullptr);
    auto *popup = new BrowserWindow(*this, owner);
    m_popups.append(popup);
    return popup;
}

QList<BrowserWindow *> Program::popups() const
{
    QList<BrowserWindow *> result;
    for (const QPointer<BrowserWindow> &p : m_popups)
        if (p && !p->isClosing())
            result.append(p);
    return result;
}

bool Program::isBrowserWindow(const QWindow *window) const
{
    if (!window)
        return false;
    if (m_mainWindow && m_mainWindow->windowHandle() == window)
        return true;
    for (const QPointer<BrowserWindow> &p : m_popups)
        if (p && p->windowHandle() == window)
            return true;
    return false;
}
