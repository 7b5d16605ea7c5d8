#pragma once

#include "filter/SafeSites.h"

#include <QString>

class QWidget;
class WebView;

// What the navigation filter and the updater need of a browser window, main or popup. The
// browser window class implements it; each window has its own state.
class FilteredWindow {
public:
    virtual ~FilteredWindow() = default;

    SafeSites &safeSites() { return m_safeSites; }
    const SafeSites &safeSites() const { return m_safeSites; }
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
    virtual void logEvent(const QString &text) = 0;

private:
    SafeSites m_safeSites;
    QString m_homeUrl;
    bool m_isPopup = false;
    bool m_updateChecked = false;
    bool m_updateInProgress = false;
};
