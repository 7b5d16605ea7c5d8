// The yardstick: a bare program with one engine view loading the page given on the command line.
#include "StartupProbe.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(1010, 775);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool) {
        // Give the helper processes a moment to settle before reading memory, as for Wisplet.
        QTimer::singleShot(500, &app, [] {
            StartupProbe::report();
            QCoreApplication::quit();
        });
    });
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
