#include "parent/ui/SetPasswordDialog.h"

#include "parent/PasswordChange.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>
#include <QGridLayout>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QFrame *sunkenPanel(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setAccessibleName(accessibleName);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setMinimumSize(290, 110);
    return p;
}
} // namespace

SetPasswordDialog::SetPasswordDialog(QWidget *parent)
    : ButtonsOnlyDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fGetPass"));
    setWindowTitle(QStringLiteral("Set Wisplet Password"));
    setFont(makeFont(QStringLiteral("Verdana"), 17));
    fillBackground(this, background());

    m_headingLabel =
        label(this, "StaticText1", QStringLiteral("Setup Password for Adult Approval"));
    m_headingLabel->setFont(makeFont(QStringLiteral("QuadraatSans-Bold"), 29, true));
    m_headingLabel->setMinimumHeight(40);
    setTextColor(m_headingLabel, heading());
    m_pictureLabel = picture(this, "Image1", QSize(150, 150));

    m_passwordPanel = sunkenPanel(this, "pnlPasswords", QStringLiteral("Passwords"));
    auto *passwords = new QVBoxLayout(m_passwordPanel);
    passwords->setContentsMargins(12, 8, 12, 8);
    m_passwordBox =
        labelledEdit(passwords, m_passwordPanel, "edPassword", QStringLiteral("Password"), true);
    passwords->addSpacing(8);
    m_passwordAgainBox = labelledEdit(passwords, m_passwordPanel, "edPassword2",
                                      QStringLiteral("Re-enter Password"), true);
    passwords->addStretch(1);
    m_passwordNoteBox = noteBox(this, "Memo2", passwordNote(), QSize(213, 110));

    m_questionPanel = sunkenPanel(this, "pnlQandA", QStringLiteral("Security question"));
    auto *question = new QVBoxLayout(m_questionPanel);
    question->setContentsMargins(12, 8, 12, 8);
    m_questionBox = labelledEdit(question, m_questionPanel, "edHintQ",
                                 QStringLiteral("Security Question"), false);
    question->addSpacing(8);
    m_answerBox =
        labelledEdit(question, m_questionPanel, "edHintA", QStringLiteral("Answer"), false);
    question->addStretch(1);
    m_questionNoteBox = noteBox(this, "Memo1", questionNote(), QSize(213, 150));

    m_okButton = button(this, "btnOK", QStringLiteral("OK"), QSize(130, 32));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "btnCancel", QStringLiteral("Cancel"), QSize(130, 32));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 8, 16, 9);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    grid->addWidget(m_headingLabel, 0, 0, 1, 3);
    grid->addWidget(m_pictureLabel, 1, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_passwordPanel, 1, 1, Qt::AlignTop);
    grid->addWidget(m_passwordNoteBox, 1, 2, Qt::AlignTop);
    grid->addWidget(m_questionPanel, 2, 1, Qt::AlignTop);
    grid->addWidget(m_questionNoteBox, 2, 2, 2, 1, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(30);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    setTabOrder(m_passwordBox, m_passwordAgainBox);
    setTabOrder(m_passwordAgainBox, m_questionBox);
    setTabOrder(m_questionBox, m_answerBox);
    setTabOrder(m_answerBox, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    startAt(this, QSize(717, 345));

    connect(m_okButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { savePassword(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SetPasswordDialog::clearFields()
{
    m_answerBox->clear();
    m_questionBox->clear();
    m_passwordAgainBox->clear();
    m_passwordBox->clear();
}

void SetPasswordDialog::savePassword()
{
    const PasswordChange::Result problem = PasswordChange::check(
        m_passwordBox->text(), m_passwordAgainBox->text(), m_answerBox->text());
    if (problem != PasswordChange::Result::Saved) {
        for (const QString &message : PasswordChange::messages(problem))
            showMessage(message);
        return;
    }
    done(mrOk);
}
