#include "platform/Application.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
bool requested = false;
bool mainLoop = false;
void (*closeModals)() = nullptr;
} // namespace

namespace App {

void RequestTerminate()
{
    requested = true;
    if (closeModals)
        closeModals();
    // Queued, so the handler that asked returns first; quit() then ends every running loop.
    if (mainLoop)
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TerminateRequested()
{
    return requested;
}

void SetMainLoopRunning(bool running)
{
    mainLoop = running;
    if (running && requested)
        RequestTerminate();
}

void SetCloseModalsHook(void (*hook)())
{
    closeModals = hook;
}

void ResetTerminateForTests()
{
    requested = false;
}

} // namespace App
