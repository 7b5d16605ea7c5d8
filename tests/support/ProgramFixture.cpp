#include "ProgramFixture.h"

#include "app/ui/Startup.h"
#include "app/ui/BrowserWindow.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/ui/WebView.h"

#include <QTest>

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
    Startup::destroyWindows();
    App::resetTerminateForTests();
    server.reset();
    closeFolder();
}

void ProgramFixture::startProgram()
{
    Startup::createWindows();
    showMainWindow();
}

void ProgramFixture::showMainWindow()
{
    fMain->show();
    fMain->activateWindow();
}

void ProgramFixture::waitForHome() const
{
    QTRY_COMPARE_WITH_TIMEOUT(fMain->webView()->currentAddress(), server->url(QStringLiteral("/home")),
                              20000);
}
