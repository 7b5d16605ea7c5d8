#include "platform/ui/ShowModal.h"

#include "platform/Application.h"
#include "platform/ModalResult.h"

#include <QDialog>

int ShowModal(QDialog *dialog)
{
    if (App::TerminateRequested())
        return mrCancel;
    const int result = dialog->exec();
    return App::TerminateRequested() ? int(mrCancel) : result;
}
