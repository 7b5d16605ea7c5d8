#include "parent/ui/SecurityQuestionDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>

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
    setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    fillBackground(this, background());

    m_headingLabel = label(this, "Label2", QStringLiteral("Answer this question"));
    m_headingLabel->setAlignment(Qt::AlignCenter);
    setTextColor(m_headingLabel, heading());
    m_subHeadingLabel = label(this, "Label3", QStringLiteral("to see your password"));
    m_subHeadingLabel->setAlignment(Qt::AlignCenter);
    setTextColor(m_subHeadingLabel, heading());

    m_questionPanel = new QFrame(this);
    m_questionPanel->setObjectName(QStringLiteral("Panel2"));
    m_questionPanel->setAccessibleName(QStringLiteral("Security question"));
    m_questionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_questionPanel->setMinimumSize(318, 144);
    m_questionCaption = label(m_questionPanel, "Label1", QStringLiteral("Question"));
    m_questionCaption->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    m_questionLabel = label(m_questionPanel, "lblQuestion", QString());
    m_questionLabel->setAccessibleName(QString());
    m_questionLabel->setAccessibleDescription(QStringLiteral("Question"));
    m_questionLabel->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    m_questionLabel->setWordWrap(true);
    m_questionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_questionLabel->setMinimumHeight(53);
    setTextColor(m_questionLabel, Qt::black);
    auto *panel = new QVBoxLayout(m_questionPanel);
    panel->setContentsMargins(6, 4, 6, 8);
    panel->setSpacing(0);
    panel->addWidget(m_questionCaption);
    panel->addWidget(m_questionLabel, 1);
    panel->addSpacing(4);
    m_answerBox = labelledEdit(panel, m_questionPanel, "edHintA", QStringLiteral("Answer"), true);

    m_okButton = button(this, "btnOK", QStringLiteral("OK"), QSize(88, 32));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "btnCancel", QStringLiteral("Cancel"), QSize(88, 32));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 10);
    column->setSpacing(0);
    column->addWidget(m_headingLabel);
    column->addWidget(m_subHeadingLabel);
    column->addSpacing(8);
    column->addWidget(m_questionPanel, 1);
    column->addSpacing(10);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_answerBox);
    startAt(this, QSize(350, 260));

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
