#include "parent/ui/SiteTitleDialog.h"

#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Text.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SiteTitleDialog *dlgGetTitle = nullptr;

SiteTitleDialog::SiteTitleDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("dlgGetTitle"));
    setWindowTitle(QStringLiteral("Enter Title"));
    setFixedSize(437, 182);
    setFont(makeFont(QStringLiteral("Verdana"), 19));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setAccessibleName(QStringLiteral("Title"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 421, 121);
    Label1 = label(this, "Label1", QStringLiteral("Please enter a title for this web site"),
                   QRect(16, 20, 405, 26));
    Label1->setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    setTextColor(Label1, heading());
    edTitle = edit(this, "edTitle", Label1->text(), QRect(16, 64, 405, 30), false);
    edTitle->setFont(makeFont(QStringLiteral("Verdana"), 16));
    Label1->setBuddy(edTitle);
    OKBtn = button(this, "OKBtn", QStringLiteral("OK"), QRect(128, 140, 86, 32));
    OKBtn->setDefault(true);
    CancelBtn = button(this, "CancelBtn", QStringLiteral("Cancel"), QRect(224, 140, 86, 32));

    connect(OKBtn, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { confirmTitle(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void SiteTitleDialog::clearTitle()
{
    edTitle->clear();
}

void SiteTitleDialog::confirmTitle()
{
    if (Text::trim(edTitle->text()).isEmpty()) {
        showMessage(QStringLiteral("Title cannot be blank"));
        return;
    }
    done(mrOk);
}

void SiteTitleDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edTitle->setFocus();
}
