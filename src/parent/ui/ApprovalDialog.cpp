#include "parent/ui/ApprovalDialog.h"

#include "parent/ui/LinkButton.h"
#include "parent/ui/PromptLook.h"
#include "platform/ModalResult.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QRadioButton *choice(QWidget *parent, const char *name, const QString &text)
{
    auto *rb = new QRadioButton(text, parent);
    rb->setObjectName(QLatin1String(name));
    rb->setAccessibleName(text);
    rb->setFont(PromptLook::makeFont(QStringLiteral("Verdana"), 16, true));
    PromptLook::setTextColor(rb, Qt::black);
    rb->setMinimumHeight(26);
    return rb;
}
} // namespace

ApprovalDialog::ApprovalDialog(QWidget *parent)
    : PasswordDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fApproveDlg"));
    setWindowTitle(QStringLiteral("Approve Web Page"));

    m_approvalKindBox = new QGroupBox(QStringLiteral("What do you want to approve?"), this);
    m_approvalKindBox->setObjectName(QStringLiteral("GroupBox1"));
    m_approvalKindBox->setAccessibleName(m_approvalKindBox->title());
    m_approvalKindBox->setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    setTextColor(m_approvalKindBox, heading());
    m_siteAlwaysChoice = choice(m_approvalKindBox, "rbAll", QStringLiteral("The entire website"));
    m_thisPageChoice =
        choice(m_approvalKindBox, "rbItem", QStringLiteral("This specific page or item only"));
    m_siteForThisRunChoice =
        choice(m_approvalKindBox, "rbOnce", QStringLiteral("The entire website temporarily"));
    m_siteForThisRunChoice->setChecked(true);
    m_untilClosedNote = label(m_approvalKindBox, "Label2",
                              QStringLiteral("i.e. from now until Wisplet is closed."));
    m_untilClosedNote->setFont(makeFont(QStringLiteral("Verdana"), 13));
    m_untilClosedNote->setWordWrap(true);
    setTextColor(m_untilClosedNote, Qt::black);
    auto *choices = new QVBoxLayout(m_approvalKindBox);
    choices->setContentsMargins(8, 12, 8, 12);
    choices->setSpacing(14);
    choices->addWidget(m_siteAlwaysChoice);
    choices->addWidget(m_thisPageChoice);
    auto *lastChoice = new QVBoxLayout;
    lastChoice->setSpacing(0);
    lastChoice->addWidget(m_siteForThisRunChoice);
    auto *note = new QHBoxLayout;
    note->addSpacing(24);
    note->addWidget(m_untilClosedNote, 1);
    lastChoice->addLayout(note);
    choices->addLayout(lastChoice);
    m_approvalKindBox->setMinimumSize(374, 190);

    promptLabel()->setFont(makeFont(QStringLiteral("MS Sans Serif"), 19, true));
    m_pictureLabel = picture(this, "Image1", QSize(100, 90));

    // The password dialog's places give way to this dialog's own.
    delete layout();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 19);
    column->addWidget(m_approvalKindBox);
    column->addSpacing(4);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->setContentsMargins(8, 0, 0, 0);
    passwordRow->setSpacing(16);
    auto *password = new QVBoxLayout;
    password->setSpacing(2);
    password->addWidget(promptLabel());
    password->addWidget(passwordBox());
    password->addSpacing(4);
    password->addWidget(forgotPasswordLink());
    password->addStretch(1);
    passwordRow->addLayout(password, 1);
    passwordRow->addWidget(m_pictureLabel, 0, Qt::AlignTop);
    column->addLayout(passwordRow);
    column->addStretch(1);
    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(18);
    buttons->addStretch(1);
    buttons->addWidget(okButton());
    buttons->addWidget(cancelButton());
    buttons->addStretch(1);
    column->addLayout(buttons);
    okButton()->setMinimumSize(90, 32);
    cancelButton()->setMinimumSize(90, 32);

    setTabOrder(passwordBox(), m_siteAlwaysChoice);
    setTabOrder(m_siteAlwaysChoice, m_thisPageChoice);
    setTabOrder(m_thisPageChoice, m_siteForThisRunChoice);
    setTabOrder(m_siteForThisRunChoice, okButton());
    setTabOrder(okButton(), cancelButton());
    setTabOrder(cancelButton(), forgotPasswordLink());
    startAt(this, QSize(390, 381));
}

Approval ApprovalDialog::approval() const
{
    if (m_siteAlwaysChoice->isChecked())
        return Approval::SiteAlways;
    if (m_thisPageChoice->isChecked())
        return Approval::ThisPage;
    return Approval::SiteForThisRun;
}
