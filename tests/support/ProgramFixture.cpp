#include "ProgramFixture.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/ui/WebView.h"

#include <QTest>

ProgramFixture::ProgramFixture() = default;
ProgramFixture::~ProgramFixture() = default;

void ProgramFixture::openProgram(Password password)
{
    openFolder();
    server = std::make_unique<LoopbackServer>();
    server->page("/home", LoopbackServer::html("Home"));
    Brand::setHomeUrlForTests(server->url(QStringLiteral("/home")));
    if (password == Password::Stored)
        TestSupport::storePassword(QStringLiteral("secret"));
    App::resetTerminateForTests();
}

void ProgramFixture::closeProgram()
{
    program.reset();
    App::resetTerminateForTests();
    server.reset();
    closeFolder();
}

void ProgramFixture::startProgram()
{
    createProgram();
    showMainWindow();
}

void ProgramFixture::createProgram()
{
    program = std::make_unique<Program>();
}

void ProgramFixture::showMainWindow()
{
    mainWindow()->show();
    mainWindow()->activateWindow();
}

BrowserWindow *ProgramFixture::mainWindow() const
{
    return program ? program->mainWindow() : nullptr;
}

void ProgramFixture::waitForHome() const
{
    QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                              server->url(QStringLiteral("/home")), 20000);
}
