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

    SafeSites FSafeSites;
    QString FHomeURL;
    bool FIsPopup = false;
    bool updateChecked = false;
    bool updateInProgress = false;

    virtual WebView *browser() = 0;
    virtual QWidget *windowWidget() = 0;
    // The program's main window, owner of the approval windows that any window asks for.
    virtual QWidget *mainWindowWidget() = 0;
    // Creates a new, hidden popup window (FIsPopup set, normal state, default position), owned
    // by this window when ownedByThis, else by the application.
    virtual FilteredWindow *newPopup(bool ownedByThis) = 0;
    // Hides the toolbar of a popup and shows the window.
    virtual void showPopup() = 0;
    virtual void closeWindow() = 0;
    virtual void logEvent(const QString &text) = 0;
};
