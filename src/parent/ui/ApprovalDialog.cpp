#include "parent/ui/ApprovalDialog.h"

#include "parent/ui/ClickLabel.h"
#include "parent/ui/PromptLook.h"
#include "platform/ModalResult.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

ApprovalDialog *fApproveDlg = nullptr;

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

    GroupBox1 = new QGroupBox(QStringLiteral("What do you want to approve?"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setAccessibleName(GroupBox1->title());
    GroupBox1->setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    setTextColor(GroupBox1, heading());
    GroupBox1->setGeometry(8, 8, 374, 190);
    rbAll = choice(GroupBox1, "rbAll", QStringLiteral("The entire website"), 36);
    rbItem = choice(GroupBox1, "rbItem", QStringLiteral("This specific page or item only"), 76);
    rbOnce = choice(GroupBox1, "rbOnce", QStringLiteral("The entire website temporarily"), 116);
    rbOnce->setChecked(true);
    Label2 = label(GroupBox1, "Label2", QStringLiteral("i.e. from now until Wisplet is closed."),
                   QRect(40, 144, 320, 20));
    Label2->setFont(makeFont(QStringLiteral("Verdana"), 13));
    setTextColor(Label2, Qt::black);

    Label1->setFont(makeFont(QStringLiteral("MS Sans Serif"), 19, true));
    Label1->setGeometry(16, 210, 240, 24);
    edPassword->setGeometry(16, 238, 240, 28);
    lblForgot->setGeometry(16, 272, 240, 18);
    Image1 = picture(this, "Image1", QRect(272, 206, 100, 90));
    OKBtn->setGeometry(96, 330, 90, 32);
    CancelBtn->setGeometry(204, 330, 90, 32);

    setTabOrder(edPassword, rbAll);
    setTabOrder(rbAll, rbItem);
    setTabOrder(rbItem, rbOnce);
    setTabOrder(rbOnce, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

Approval ApprovalDialog::approval() const
{
    if (rbAll->isChecked())
        return Approval::SiteAlways;
    if (rbItem->isChecked())
        return Approval::ThisPage;
    return Approval::SiteForThisRun;
}
