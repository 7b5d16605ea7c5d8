#include "parent/ui/SecurityQuestionDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SecurityQuestionDialog *fGetHint = nullptr;

SecurityQuestionDialog::SecurityQuestionDialog(QWidget *parent)
    : ButtonsOnlyDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fGetHint"));
    setWindowTitle(QStringLiteral("Security Check"));
    setFixedSize(350, 260);
    setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    fillBackground(this, background());

    Label2 = label(this, "Label2", QStringLiteral("Answer this question"), QRect(0, 8, 350, 24));
    Label2->setAlignment(Qt::AlignCenter);
    setTextColor(Label2, heading());
    Label3 = label(this, "Label3", QStringLiteral("to see your password"), QRect(0, 32, 350, 24));
    Label3->setAlignment(Qt::AlignCenter);
    setTextColor(Label3, heading());

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAccessibleName(QStringLiteral("Security question"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(16, 64, 318, 144);
    Label1 = label(Panel2, "Label1", QStringLiteral("Question"), QRect(6, 4, 300, 20));
    Label1->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    lblQuestion = label(Panel2, "lblQuestion", QString(), QRect(6, 24, 305, 53));
    lblQuestion->setAccessibleName(QStringLiteral("Question"));
    lblQuestion->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(lblQuestion, Qt::black);
    edHintA = labelledEdit(Panel2, "edHintA", QStringLiteral("Answer"), 6, 82, 305, true);

    btnOK = button(this, "btnOK", QStringLiteral("OK"), QRect(80, 218, 88, 32));
    btnOK->setDefault(true);
    btnCancel = button(this, "btnCancel", QStringLiteral("Cancel"), QRect(182, 218, 88, 32));
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, edHintA);

    connect(btnOK, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { checkAnswer(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SecurityQuestionDialog::clearFields()
{
    edHintA->clear();
    lblQuestion->clear();
    m_revealed.reset();
}

void SecurityQuestionDialog::checkAnswer()
{
    m_revealed = FAccess ? FAccess->passwordForAnswer(edHintA->text()) : std::nullopt;
    if (!m_revealed) {
        showMessage(QStringLiteral("Sorry, that is not the right answer"));
        return;
    }
    done(mrOk);
}

void SecurityQuestionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    btnOK->setFocus();
}
