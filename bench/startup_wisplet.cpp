// Wisplet's own start-up (every window, the password store, the lists, the schedule) with its
// home page on the loopback server, run in the working folder the benchmark gives it. It reports
// when the home page has loaded; its memory once the safe list is in place as well; and, when
// asked, the time the pages given take through the navigation filter.
#include "StartupProbe.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "platform/Brand.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QTimer>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Brand::setHomeUrlForTests(QString::fromLocal8Bit(argv[1]));
    auto program = std::make_unique<Program>();
    BrowserWindow *mainWindow = program->mainWindow();
    const QStringList pages = StartupProbe::pages(argc, argv);
    int next = -1;
    long long start = 0;
    auto navigate = [&] {
        if (++next < pages.size()) {
            mainWindow->webView()->load(pages.at(next));
            return;
        }
        if (!pages.isEmpty())
            StartupProbe::reportNavigations(StartupProbe::monotonicNs() - start);
        QCoreApplication::quit();
    };
    // Memory, and the navigations, once the list read at showing is in place.
    QTimer listReady;
    listReady.setInterval(5);
    QObject::connect(&listReady, &QTimer::timeout, &app, [&] {
        if (mainWindow->safeSites().isEmpty())
            return;
        listReady.stop();
        StartupProbe::reportMemory();
        start = StartupProbe::monotonicNs();
        navigate();
    });
    QObject::connect(mainWindow->webView(), &WebView::documentLoaded, &app,
                     [&](const QString &, bool) {
                         if (next < 0 && !listReady.isActive() && start == 0) {
                             StartupProbe::reportLoaded(StartupProbe::monotonicNs());
                             listReady.start();
                             return;
                         }
                         if (next >= 0)
                             navigate();
                     });
    mainWindow->show();
    const int code = app.exec();
    program.reset();
    return code;
}
