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

SecurityQuestionDialog::SecurityQuestionDialog(QWidget *parent)
    : ButtonsOnlyDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fGetHint"));
    setWindowTitle(QStringLiteral("Security Check"));
    setFixedSize(350, 260);
    setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    fillBackground(this, background());

    m_headingLabel = label(this, "Label2", QStringLiteral("Answer this question"), QRect(0, 8, 350, 24));
    m_headingLabel->setAlignment(Qt::AlignCenter);
    setTextColor(m_headingLabel, heading());
    m_subHeadingLabel = label(this, "Label3", QStringLiteral("to see your password"), QRect(0, 32, 350, 24));
    m_subHeadingLabel->setAlignment(Qt::AlignCenter);
    setTextColor(m_subHeadingLabel, heading());

    m_questionPanel = new QFrame(this);
    m_questionPanel->setObjectName(QStringLiteral("Panel2"));
    m_questionPanel->setAccessibleName(QStringLiteral("Security question"));
    m_questionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_questionPanel->setGeometry(16, 64, 318, 144);
    m_questionCaption = label(m_questionPanel, "Label1", QStringLiteral("Question"), QRect(6, 4, 300, 20));
    m_questionCaption->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    m_questionLabel = label(m_questionPanel, "lblQuestion", QString(), QRect(6, 24, 305, 53));
    m_questionLabel->setAccessibleName(QStringLiteral("Question"));
    m_questionLabel->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    m_questionLabel->setWordWrap(true);
    m_questionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_questionLabel, Qt::black);
    m_answerBox = labelledEdit(m_questionPanel, "edHintA", QStringLiteral("Answer"), 6, 82, 305, true);

    m_okButton = button(this, "btnOK", QStringLiteral("OK"), QRect(80, 218, 88, 32));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "btnCancel", QStringLiteral("Cancel"), QRect(182, 218, 88, 32));
    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_answerBox);

    connect(m_okButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { checkAnswer(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SecurityQuestionDialog::clearFields()
{
    m_answerBox->clear();
    m_questionLabel->clear();
    m_revealed.reset();
}

void SecurityQuestionDialog::checkAnswer()
{
    m_revealed = m_access ? m_access->passwordForAnswer(m_answerBox->text()) : std::nullopt;
    if (!m_revealed) {
        showMessage(QStringLiteral("Sorry, that is not the right answer"));
        return;
    }
    done(mrOk);
}

void SecurityQuestionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_okButton->setFocus();
}
