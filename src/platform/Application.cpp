#include "platform/Application.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool requested = false;
}

namespace App {

void RequestTerminate()
{
    requested = true;
    // exit() ends every running event loop (nested modal loops too); the queued quit covers a
    // request made before the main loop has started.
    QCoreApplication::exit(0);
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TerminateRequested()
{
    return requested;
}

void ResetTerminateForTests()
{
    requested = false;
}

} // namespace App
