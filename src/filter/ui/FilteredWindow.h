#pragma once

#include "filter/SafeSites.h"

#include <QString>

class ApprovalDialog;
class ParentSiteList;
class QWidget;
class SiteTitleDialog;
class WebView;

// What the navigation filter and the updater need of a browser window, main or popup. The
// browser window class implements it: the lists and dialogs come from the program that owns
// them all; the flags, the home page and the pages approved one by one belong to the window.
class FilteredWindow {
public:
    virtual ~FilteredWindow() = default;

    // The maker's safe site list, one for the whole program.
    virtual SafeSites &safeSites() = 0;
    // The sites approved for this run ("The entire website temporarily"), shared by every window
    // until the program ends and never stored.
    virtual SafeSites &runApprovals() = 0;
    // The parent's site list, and the approval and title dialogs; null where a window has none.
    virtual ParentSiteList *parentSites() { return nullptr; }
    virtual ApprovalDialog *approvalDialog() { return nullptr; }
    virtual SiteTitleDialog *siteTitleDialog() { return nullptr; }

    // The pages approved in this window alone ("This specific page or item only").
    SafeSites &pageApprovals() { return m_pageApprovals; }
    QString homeUrl() const { return m_homeUrl; }
    void setHomeUrl(const QString &value) { m_homeUrl = value; }
    bool isPopup() const { return m_isPopup; }
    void setPopup(bool value) { m_isPopup = value; }
    bool updateChecked() const { return m_updateChecked; }
    void setUpdateChecked(bool value) { m_updateChecked = value; }
    bool updateInProgress() const { return m_updateInProgress; }
    void setUpdateInProgress(bool value) { m_updateInProgress = value; }

    virtual WebView *browser() = 0;
    virtual QWidget *windowWidget() = 0;
    // The program's main window, owner of the approval windows that any window asks for.
    virtual QWidget *mainWindowWidget() = 0;
    // Creates a new, hidden popup window (m_isPopup set, normal state, default position), owned
    // by this window when ownedByThis, else by the application.
    virtual FilteredWindow *newPopup(bool ownedByThis) = 0;
    // Hides the toolbar of a popup and shows the window.
    virtual void showPopup() = 0;
    virtual void closeWindow() = 0;
    // Shows, in place of a page whose renderer ended, a short message with Back and Home.
    virtual void showPageEnded() = 0;
    virtual void logEvent(const QString &text) = 0;

private:
    SafeSites m_pageApprovals;
    QString m_homeUrl;
    bool m_isPopup = false;
    bool m_updateChecked = false;
    bool m_updateInProgress = false;
};
