#include "parent/ui/SetPasswordDialog.h"

#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

SetPasswordDialog *fGetPass = nullptr;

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

    StaticText1 = label(this, "StaticText1", QStringLiteral("Setup Password for Adult Approval"),
                        QRect(16, 8, 685, 40));
    StaticText1->setFont(makeFont(QStringLiteral("QuadraatSans-Bold"), 29, true));
    setTextColor(StaticText1, heading());
    Image1 = picture(this, "Image1", QRect(16, 60, 150, 150));

    pnlPasswords =
        sunkenPanel(this, "pnlPasswords", QStringLiteral("Passwords"), QRect(184, 60, 290, 110));
    edPassword =
        labelledEdit(pnlPasswords, "edPassword", QStringLiteral("Password"), 12, 8, 266, true);
    edPassword2 = labelledEdit(pnlPasswords, "edPassword2", QStringLiteral("Re-enter Password"), 12,
                               58, 266, true);
    Memo2 = noteBox(this, "Memo2", passwordNote(), QRect(488, 60, 213, 110));

    pnlQandA = sunkenPanel(this, "pnlQandA", QStringLiteral("Security question"),
                           QRect(184, 184, 290, 110));
    edHintQ =
        labelledEdit(pnlQandA, "edHintQ", QStringLiteral("Security Question"), 12, 8, 266, false);
    edHintA = labelledEdit(pnlQandA, "edHintA", QStringLiteral("Answer"), 12, 58, 266, false);
    Memo1 = noteBox(this, "Memo1", questionNote(), QRect(488, 184, 213, 150));

    btnOK = button(this, "btnOK", QStringLiteral("OK"), QRect(184, 304, 130, 32));
    btnOK->setDefault(true);
    btnCancel = button(this, "btnCancel", QStringLiteral("Cancel"), QRect(344, 304, 130, 32));

    setTabOrder(edPassword, edPassword2);
    setTabOrder(edPassword2, edHintQ);
    setTabOrder(edHintQ, edHintA);
    setTabOrder(edHintA, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { savePassword(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SetPasswordDialog::clearFields()
{
    edHintA->clear();
    edHintQ->clear();
    edPassword2->clear();
    edPassword->clear();
}

void SetPasswordDialog::savePassword()
{
    if (edPassword->text() != edPassword2->text()) {
        showMessage(QStringLiteral("The password was not re-entered exactly the same. Passwords "
                                   "are case sensitive."));
        return;
    }
    done(mrOk);
}
