#include "platform/Application.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool requested = false;
bool mainLoop = false;
void (*closeModals)() = nullptr;
} // namespace

namespace App {

void requestTerminate()
{
    requested = true;
    if (closeModals)
        closeModals();
    // Queued, so the handler that asked returns first; quit() then ends every running loop.
    if (mainLoop)
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool terminateRequested()
{
    return requested;
}

void setMainLoopRunning(bool running)
{
    mainLoop = running;
    if (running && requested)
        requestTerminate();
}

void setCloseModalsHook(void (*hook)())
{
    closeModals = hook;
}

void resetTerminateForTests()
{
    requested = false;
}

} // namespace App
