#include "platform/ui/ShowModal.h"

#include "platform/Application.h"
#include "platform/ModalResult.h"
#include "platform/ui/CenterOnScreen.h"

#include <QDialog>
#include <QList>
#include <QPointer>

namespace {
QList<QPointer<QDialog>> &openModals()
{
    static QList<QPointer<QDialog>> list;
    return list;
}

void closeAll()
{
    const auto list = openModals();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (*it)
            (*it)->reject();
}
} // namespace

int showModal(QDialog *dialog)
{
    if (App::terminateRequested())
        return mrCancel;
    App::setCloseModalsHook(&closeAll);
    // Above the window it belongs to and in its middle, where the window manager (or, without
    // one, the stacking order) would otherwise leave it behind.
    QWidget *owner = ownerWindow(dialog);
    if (owner)
        centerOver(dialog, owner);
    openModals().append(dialog);
    if (owner)
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->raise(); }, Qt::QueuedConnection);
    const int result = dialog->exec();
    openModals().removeAll(dialog);
    openModals().removeAll(nullptr);
    return App::terminateRequested() ? int(mrCancel) : result;
}
