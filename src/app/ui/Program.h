#pragma once

#include "filter/SafeSites.h"
#include "schedule/ScheduleGuard.h"

#include <QList>
#include <QPointer>
#include <memory>

class ApprovalDialog;
class BrowserWindow;
class DownloadProgressWindow;
class FavouritesDialog;
class ParentSiteList;
class PasswordDialog;
class QWindow;
class ScheduleHelpDialog;
class SecurityQuestionDialog;
class SetPasswordDialog;
class SettingsDialog;
class SiteTitleDialog;
class TimeLeftWarning;
class TimeUpDialog;
class TraceWindow;
class UnknownPageDialog;

// The one owner of the running program: it creates the windows once, in their fixed order, holds
// them and the state they share (the parent's site list, the maker's safe list, the sites
// approved for this run, the schedule guard) until the end, and hands each window what it needs.
// main() makes one; a test makes one for each case.
class Program {
public:
    Program();
    // The windows go first; the parent's site list last, since its end writes Sites.cds.
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    BrowserWindow *mainWindow() const { return m_mainWindow; }
    ParentSiteList *parentSites() const { return m_parentSites; }
    SafeSites &safeSites() { return m_safeSites; }
    SafeSites &runApprovals() { return m_runApprovals; }
    ScheduleGuard &scheduleGuard() { return m_scheduleGuard; }
    // The "5 minutes left." warning of the browser windows, over the guard's schedule.
    TimeLeftWarning &timeLeftWarning() { return *m_timeLeftWarning; }

    // The windows the first page does not need are made at their first use, each with the
    // objectName it is known by; the others exist from the start.
    UnknownPageDialog *unknownPageDialog();
    TimeUpDialog *timeUpDialog();
    PasswordDialog *passwordDialog();
    FavouritesDialog *favouritesDialog();
    SettingsDialog *settingsDialog();
    SiteTitleDialog *siteTitleDialog();
    DownloadProgressWindow *downloadProgressWindow();
    SetPasswordDialog *setPasswordDialog();
    SecurityQuestionDialog *securityQuestionDialog();
    TraceWindow *traceWindow();
    ScheduleHelpDialog *scheduleHelpDialog();
    ApprovalDialog *approvalDialog();

    // A new, hidden popup window, owned by owner when given, else by the program.
    BrowserWindow *newPopup(BrowserWindow *owner);
    // The popup windows that are open and not closing.
    QList<BrowserWindow *> popups() const;
    // Whether window belongs to the main window or to one of the popups.
    bool isBrowserWindow(const QWindow *window) const;

private:
    BrowserWindow *m_mainWindow = nullptr;
    ParentSiteList *m_parentSites = nullptr;
    UnknownPageDialog *m_unknownPageDialog = nullptr;
    TimeUpDialog *m_timeUpDialog = nullptr;
    PasswordDialog *m_passwordDialog = nullptr;
    FavouritesDialog *m_favouritesDialog = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    SiteTitleDialog *m_siteTitleDialog = nullptr;
    DownloadProgressWindow *m_downloadProgressWindow = nullptr;
    SetPasswordDialog *m_setPasswordDialog = nullptr;
    SecurityQuestionDialog *m_securityQuestionDialog = nullptr;
    TraceWindow *m_traceWindow = nullptr;
    ScheduleHelpDialog *m_scheduleHelpDialog = nullptr;
    ApprovalDialog *m_approvalDialog = nullptr;
    TimeLeftWarning *m_timeLeftWarning = nullptr;

    SafeSites m_safeSites;
    SafeSites m_runApprovals;
    ScheduleGuard m_scheduleGuard;
    QList<QPointer<BrowserWindow>> m_popups;
    // Asks the time-is-up prompt, made when time is first up.
    class LazyTimeUpPrompt;
    std::unique_ptr<LazyTimeUpPrompt> m_timeUpPrompt;
};
