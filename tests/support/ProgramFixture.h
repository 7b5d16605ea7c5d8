#pragma once

#include "FolderFixture.h"
#include "LoopbackServer.h"

#include <memory>

class BrowserWindow;
class Program;

// The whole program for an end-to-end test on the real engine: each case gets its own working
// folder and notice recorder (FolderFixture), a loopback server whose "/home" is the home page,
// and its own Program. A test object derives from it beside QObject, calls openProgram() from
// init() and closeProgram() from cleanup().
class ProgramFixture : public FolderFixture {
protected:
    ProgramFixture();
    ~ProgramFixture();

    enum class Password { Stored, None };
    // With Password::Stored the parent password "secret" is in the store, so the windows start
    // without the first-run set-up.
    void openProgram(Password password = Password::Stored);
    // The windows go first, while the server, the recorder and the folder are still there; a
    // request to end the program is forgotten, so the next case starts afresh.
    void closeProgram();

    // Creates the program (its windows in their order), then shows and activates the main one.
    void startProgram();
    // Creates the program only.
    void createProgram();
    void showMainWindow();
    // Fails the test unless the main window arrives at the home page.
    void waitForHome() const;

    BrowserWindow *mainWindow() const;

    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<Program> program;
};
