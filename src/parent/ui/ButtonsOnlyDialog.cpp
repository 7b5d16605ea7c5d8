#include "parent/ui/ButtonsOnlyDialog.h"

#include "parent/ui/PromptLook.h"

#include <QCloseEvent>
#include <QKeyEvent>

ButtonsOnlyDialog::ButtonsOnlyDialog(QWidget *parent)
    : QDialog(parent)
{
    PromptLook::withoutTitleButtons(this);
}

void ButtonsOnlyDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ButtonsOnlyDialog::closeEvent(QCloseEvent *event)
{
    // Only the window manager's request is refused; a close() of the program's own goes through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
