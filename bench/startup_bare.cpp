// The yardstick: a bare program with one engine view loading the page given on the command line
// (and then, when asked, the pages given after it).
#include "StartupProbe.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(1010, 775);
    const QStringList pages = StartupProbe::pages(argc, argv);
    int next = -1;
    long long start = 0;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool) {
        if (next < 0) {
            StartupProbe::reportLoaded(StartupProbe::monotonicNs());
            StartupProbe::reportMemory();
            start = StartupProbe::monotonicNs();
        }
        if (++next < pages.size()) {
            view.load(QUrl(pages.at(next)));
            return;
        }
        if (!pages.isEmpty())
            StartupProbe::reportNavigations(StartupProbe::monotonicNs() - start);
        QCoreApplication::quit();
    });
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
