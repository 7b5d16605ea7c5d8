#include "parent/ui/PasswordDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ui/LinkButton.h"
#include "parent/ui/ParentPrompts.h"
#include "parent/ui/PromptLook.h"
#include "platform/ActivityLog.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordDialog::PasswordDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fPasswordDlg"));
    setWindowTitle(QStringLiteral("Safety Check"));
    setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    fillBackground(this, background());

    m_promptLabel = label(this, "Label1", QStringLiteral("Enter password:"));
    m_passwordBox = edit(this, "edPassword", QStringLiteral("Enter password:"), true);
    m_promptLabel->setBuddy(m_passwordBox);
    m_forgotPasswordLink = forgotLabel(this);
    m_okButton = button(this, "OKBtn", QStringLiteral("OK"), QSize(82, 30));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "CancelBtn", QStringLiteral("Cancel"), QSize(82, 30));
    // The link comes after the buttons, so Tab keeps its old order and reaches the link last.
    setTabOrder(m_passwordBox, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_forgotPasswordLink);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 10);
    column->setSpacing(2);
    column->addWidget(m_promptLabel);
    column->addWidget(m_passwordBox);
    column->addSpacing(4);
    column->addWidget(m_forgotPasswordLink);
    column->addStretch(1);
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(13);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    startAt(this, QSize(253, 140));

    connect(m_okButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { confirmPassword(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_forgotPasswordLink, &LinkButton::clicked, this,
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
