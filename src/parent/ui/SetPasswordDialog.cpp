#include "parent/ui/SetPasswordDialog.h"

#include "parent/PasswordChange.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QFrame *sunkenPanel(QWidget *parent, const char *name, const QString &accessibleName,
                    const QRect &geometry)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setAccessibleName(accessibleName);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setGeometry(geometry);
    return p;
}
} // namespace

SetPasswordDialog::SetPasswordDialog(QWidget *parent)
    : ButtonsOnlyDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fGetPass"));
    setWindowTitle(QStringLiteral("Set Wisplet Password"));
    setFixedSize(717, 345);
    setFont(makeFont(QStringLiteral("Verdana"), 17));
    fillBackground(this, background());

    m_headingLabel = label(this, "StaticText1", QStringLiteral("Setup Password for Adult Approval"),
                        QRect(16, 8, 685, 40));
    m_headingLabel->setFont(makeFont(QStringLiteral("QuadraatSans-Bold"), 29, true));
    setTextColor(m_headingLabel, heading());
    m_pictureLabel = picture(this, "Image1", QRect(16, 60, 150, 150));

    m_passwordPanel =
        sunkenPanel(this, "pnlPasswords", QStringLiteral("Passwords"), QRect(184, 60, 290, 110));
    m_passwordBox =
        labelledEdit(m_passwordPanel, "edPassword", QStringLiteral("Password"), 12, 8, 266, true);
    m_passwordAgainBox = labelledEdit(m_passwordPanel, "edPassword2", QStringLiteral("Re-enter Password"), 12,
                               58, 266, true);
    m_passwordNoteBox = noteBox(this, "Memo2", passwordNote(), QRect(488, 60, 213, 110));

    m_questionPanel = sunkenPanel(this, "pnlQandA", QStringLiteral("Security question"),
                           QRect(184, 184, 290, 110));
    m_questionBox =
        labelledEdit(m_questionPanel, "edHintQ", QStringLiteral("Security Question"), 12, 8, 266, false);
    m_answerBox = labelledEdit(m_questionPanel, "edHintA", QStringLiteral("Answer"), 12, 58, 266, false);
    m_questionNoteBox = noteBox(this, "Memo1", questionNote(), QRect(488, 184, 213, 150));

    m_okButton = button(this, "btnOK", QStringLiteral("OK"), QRect(184, 304, 130, 32));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "btnCancel", QStringLiteral("Cancel"), QRect(344, 304, 130, 32));

    setTabOrder(m_passwordBox, m_passwordAgainBox);
    setTabOrder(m_passwordAgainBox, m_questionBox);
    setTabOrder(m_questionBox, m_answerBox);
    setTabOrder(m_answerBox, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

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
