#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "filter/SafeSearchLock.h"
#include "platform/Application.h"
#include "platform/Brand.h"
#include "platform/Notices.h"
#include "platform/ui/MessageBoxNotices.h"

#include "platform/Installation.h"

#include <QApplication>
#include <QUrl>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The protected installation works in the account's own data folder, whatever the caller's.
    const QString notSetUp = Installation::enterDataFolder();
    // The engine's sandbox refuses to run as root; only then is it turned off.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Before the engine starts: Google's search hosts resolve to the SafeSearch address.
    SafeSearchLock::applyToEngine();
    // Nothing from the caller opens the engine to the outside: no debugging port, and no
    // switches from the command line (the program takes no arguments).
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    argc = 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("DWX"));
    QCoreApplication::setApplicationName(QStringLiteral("Wisplet"));
    QApplication app(argc, argv);
#ifdef WISPLET_DEMO_HOME
    // wisplet-demo, the browser of ./x run: its home page is the build folder's start page.
    Brand::setDemoHomeUrl(
        QUrl::fromLocalFile(QStringLiteral(WISPLET_DEMO_HOME)).toString(QUrl::FullyEncoded));
#endif
    QApplication::setApplicationDisplayName(Brand::applicationTitle());
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.pellwick.Wisplet"));
    MessageBoxNotices notices;
    Notices::install(&notices);
    if (!notSetUp.isEmpty()) {
        showMessage(notSetUp);
        return 1;
    }

    int code = 0;
    {
        Program program;
        program.mainWindow()->show();
        if (!App::terminateRequested()) {
            App::setMainLoopRunning(true);
            code = app.exec();
            App::setMainLoopRunning(false);
        }
    }
    Notices::install(nullptr);
    return code;
}
