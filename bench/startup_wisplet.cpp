// Wisplet's own start-up (every window, the password store, the lists, the schedule) with its
// home page on the loopback server; it reports once the home page has loaded.
#include "StartupProbe.h"

#include "app/ui/Startup.h"
#include "app/ui/BrowserWindow.h"
#include "platform/Brand.h"
#include "platform/ui/WebView.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Brand::setHomeUrlForTests(QString::fromLocal8Bit(argv[1]));
    Startup::createWindows();
    QObject::connect(fMain->webView(), &WebView::documentLoaded, &app,
                     [&](const QString &, bool) {
                         QTimer::singleShot(500, &app, [] {
                             StartupProbe::report();
                             QCoreApplication::quit();
                         });
                     });
    fMain->show();
    const int code = app.exec();
    Startup::destroyWindows();
    return code;
}
