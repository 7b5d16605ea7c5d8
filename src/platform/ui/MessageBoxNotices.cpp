#include "platform/ui/MessageBoxNotices.h"

#include "platform/Brand.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/ShowModal.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxNotices::info(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, Brand::applicationTitle(), text, QMessageBox::Ok,
                    ownerWindow(nullptr));
    showModal(&box);
}

Notices::Answer MessageBoxNotices::ask(const QString &text, const QString &caption, Buttons buttons)
{
    QMessageBox::StandardButtons b = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::RetryCancel)
        b = QMessageBox::Retry | QMessageBox::Cancel;
    else if (buttons == Buttons::OkCancel)
        b = QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? Brand::applicationTitle() : caption,
                    text, b, ownerWindow(nullptr));
    // cancel (0) also when the program is ending.
    switch (showModal(&box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

void MessageBoxNotices::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, Brand::applicationTitle(), text, QMessageBox::Ok,
                    ownerWindow(nullptr));
    showModal(&box);
}

void MessageBoxNotices::beep()
{
    QApplication::beep();
}
