#include "parent/ui/ApprovalDialog.h"

#include "parent/ui/ClickLabel.h"
#include "parent/ui/PromptLook.h"
#include "platform/ModalResult.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QRadioButton *choice(QWidget *parent, const char *name, const QString &text, int top)
{
    auto *rb = new QRadioButton(text, parent);
    rb->setObjectName(QLatin1String(name));
    rb->setAccessibleName(text);
    rb->setFont(PromptLook::makeFont(QStringLiteral("Verdana"), 16, true));
    PromptLook::setTextColor(rb, Qt::black);
    rb->setGeometry(16, top, 340, 26);
    return rb;
}
} // namespace

ApprovalDialog::ApprovalDialog(QWidget *parent)
    : PasswordDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fApproveDlg"));
    setWindowTitle(QStringLiteral("Approve Web Page"));
    setFixedSize(390, 381);

    m_approvalKindBox = new QGroupBox(QStringLiteral("What do you want to approve?"), this);
    m_approvalKindBox->setObjectName(QStringLiteral("GroupBox1"));
    m_approvalKindBox->setAccessibleName(m_approvalKindBox->title());
    m_approvalKindBox->setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    setTextColor(m_approvalKindBox, heading());
    m_approvalKindBox->setGeometry(8, 8, 374, 190);
    m_siteAlwaysChoice = choice(m_approvalKindBox, "rbAll", QStringLiteral("The entire website"), 36);
    m_thisPageChoice = choice(m_approvalKindBox, "rbItem", QStringLiteral("This specific page or item only"), 76);
    m_siteForThisRunChoice = choice(m_approvalKindBox, "rbOnce", QStringLiteral("The entire website temporarily"), 116);
    m_siteForThisRunChoice->setChecked(true);
    m_untilClosedNote = label(m_approvalKindBox, "Label2", QStringLiteral("i.e. from now until Wisplet is closed."),
                   QRect(40, 144, 320, 20));
    m_untilClosedNote->setFont(makeFont(QStringLiteral("Verdana"), 13));
    setTextColor(m_untilClosedNote, Qt::black);

    promptLabel()->setFont(makeFont(QStringLiteral("MS Sans Serif"), 19, true));
    promptLabel()->setGeometry(16, 210, 240, 24);
    passwordBox()->setGeometry(16, 238, 240, 28);
    forgotPasswordLink()->setGeometry(16, 272, 240, 18);
    m_pictureLabel = picture(this, "Image1", QRect(272, 206, 100, 90));
    okButton()->setGeometry(96, 330, 90, 32);
    cancelButton()->setGeometry(204, 330, 90, 32);

    setTabOrder(passwordBox(), m_siteAlwaysChoice);
    setTabOrder(m_siteAlwaysChoice, m_thisPageChoice);
    setTabOrder(m_thisPageChoice, m_siteForThisRunChoice);
    setTabOrder(m_siteForThisRunChoice, okButton());
    setTabOrder(okButton(), cancelButton());
}

Approval ApprovalDialog::approval() const
{
    if (m_siteAlwaysChoice->isChecked())
        return Approval::SiteAlways;
    if (m_thisPageChoice->isChecked())
        return Approval::ThisPage;
    return Approval::SiteForThisRun;
}
