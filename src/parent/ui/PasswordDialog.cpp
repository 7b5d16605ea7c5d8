#include "parent/ui/PasswordDialog.h"

#include "platform/ActivityLog.h"
#include "platform/Clock.h"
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

PasswordDialog::PasswordDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fPasswordDlg"));
    setWindowTitle(QStringLiteral("Safety Check"));
    setFixedSize(253, 140);
    setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    fillBackground(this, background());

    m_promptLabel = label(this, "Label1", QStringLiteral("Enter password:"), QRect(8, 6, 237, 24));
    m_passwordBox =
        edit(this, "edPassword", QStringLiteral("Enter password:"), QRect(8, 32, 237, 28), true);
    m_forgotPasswordLink = forgotLabel(this, QRect(8, 66, 237, 18));
    m_okButton = button(this, "OKBtn", QStringLiteral("OK"), QRect(38, 100, 82, 30));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "CancelBtn", QStringLiteral("Cancel"), QRect(133, 100, 82, 30));
    setTabOrder(m_passwordBox, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    connect(m_okButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { confirmPassword(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_forgotPasswordLink, &ClickLabel::clicked, this,
            [this] { HandlerGuard::run([this] { remindPassword(); }); });
}

void PasswordDialog::confirmPassword()
{
    const ParentAccess *access = ParentAccess::main();
    if (!access || !access->checkPassword(m_passwordBox->text())) {
        if (ActivityLog *log = ActivityLog::current())
            log->wrongPassword(Clock::instance().now(), objectName());
        showMessage(QStringLiteral("Sorry that's not the right password."));
        return;
    }
    m_passwordBox->clear();
    done(mrOk);
}

void PasswordDialog::remindPassword()
{
    showForgottenPassword(m_securityQuestionDialog);
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    m_passwordBox->clear();
    QDialog::showEvent(event);
    m_passwordBox->setFocus();
}
