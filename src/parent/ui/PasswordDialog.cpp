#include "parent/ui/PasswordDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ui/ClickLabel.h"
#include "parent/ui/ParentPrompts.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordDialog *fPasswordDlg = nullptr;

PasswordDialog::PasswordDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fPasswordDlg"));
    setWindowTitle(QStringLiteral("Safety Check"));
    setFixedSize(253, 140);
    setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    fillBackground(this, background());

    Label1 = label(this, "Label1", QStringLiteral("Enter password:"), QRect(8, 6, 237, 24));
    edPassword =
        edit(this, "edPassword", QStringLiteral("Enter password:"), QRect(8, 32, 237, 28), true);
    lblForgot = forgotLabel(this, QRect(8, 66, 237, 18));
    OKBtn = button(this, "OKBtn", QStringLiteral("OK"), QRect(38, 100, 82, 30));
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", QStringLiteral("Cancel"), QRect(133, 100, 82, 30));
    setTabOrder(edPassword, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { confirmPassword(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(lblForgot, &ClickLabel::clicked, this,
            [this] { HandlerGuard::run([this] { remindPassword(); }); });
}

void PasswordDialog::confirmPassword()
{
    const ParentAccess *access = ParentAccess::main();
    if (!access || !access->checkPassword(edPassword->text())) {
        showMessage(QStringLiteral("Sorry that's not the right password."));
        return;
    }
    edPassword->clear();
    done(mrOk);
}

void PasswordDialog::remindPassword()
{
    showForgottenPassword();
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    edPassword->clear();
    QDialog::showEvent(event);
    edPassword->setFocus();
}
