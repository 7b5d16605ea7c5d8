#pragma once

// The windows outside the browser window, made one at a time as the program makes them, with the
// pieces of the program they are made with (a parent's access, a parent's list, a schedule guard).
#include "FolderFixture.h"
#include "SettableClock.h"

#include "app/ui/TraceWindow.h"
#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"
#include "update/ui/DownloadProgressWindow.h"

#include <functional>
#include <memory>

class StandaloneWindows : public FolderFixture {
protected:
    std::unique_ptr<SettableClock> clock;
    std::unique_ptr<ParentAccess> access;
    std::unique_ptr<ParentSiteList> siteList;
    std::unique_ptr<ScheduleGuard> guard;

    void openWindowPieces()
    {
        openFolder();
        clock = std::make_unique<SettableClock>();
        access =
            std::make_unique<ParentAccess>(TestSupport::hashedAccess(QStringLiteral("secret")));
        ParentAccess::setMain(access.get());
        // The settings window and the favourites read the parent's list; the settings window
        // edits the guard's schedule.
        siteList = std::make_unique<ParentSiteList>();
        guard = std::make_unique<ScheduleGuard>(nullptr);
    }
    void closeWindowPieces()
    {
        guard.reset();
        siteList.reset();
        ParentAccess::setMain(nullptr);
        access.reset();
        clock.reset();
        closeFolder();
    }

    // The window of that instance name, or null for a name of no such window.
    QWidget *make(const QString &name) const
    {
        ParentSiteList *sites = siteList.get();
        ScheduleGuard *schedule = guard.get();
        const std::pair<const char *, std::function<QWidget *()>> makers[] = {
            {"fPasswordDlg", [] { return new PasswordDialog; }},
            {"dlgGetTitle", [] { return new SiteTitleDialog; }},
            {"fParentPass", [] { return new UnknownPageDialog; }},
            {"fApproveDlg", [] { return new ApprovalDialog; }},
            {"fGetPass", [] { return new SetPasswordDialog; }},
            {"fGetHint", [] { return new SecurityQuestionDialog; }},
            {"fViewSites", [sites] { return new FavouritesDialog(sites); }},
            {"fDownloadProgress", [] { return new DownloadProgressWindow; }},
            {"fTimePass", [] { return new TimeUpDialog; }},
            {"fHelpSched", [] { return new ScheduleHelpDialog; }},
            {"fSettings", [sites, schedule] { return new SettingsDialog(*schedule, sites); }},
            {"fDebugWindow", [] { return new TraceWindow; }},
        };
        for (const auto &[instance, maker] : makers)
            if (name == QLatin1String(instance))
                return maker();
        return nullptr;
    }
};
