#include "parent/ui/SiteTitleDialog.h"

#include "parent/SitesFile.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Text.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SiteTitleDialog::SiteTitleDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("dlgGetTitle"));
    setWindowTitle(QStringLiteral("Enter Title"));
    setFixedSize(437, 182);
    setFont(makeFont(QStringLiteral("Verdana"), 19));

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setAccessibleName(QStringLiteral("Title"));
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setGeometry(8, 8, 421, 121);
    m_promptLabel = label(this, "Label1", QStringLiteral("Please enter a title for this web site"),
                   QRect(16, 20, 405, 26));
    m_promptLabel->setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    setTextColor(m_promptLabel, heading());
    m_titleBox = edit(this, "edTitle", m_promptLabel->text(), QRect(16, 64, 405, 30), false);
    m_titleBox->setFont(makeFont(QStringLiteral("Verdana"), 16));
    m_promptLabel->setBuddy(m_titleBox);
    m_okButton = button(this, "OKBtn", QStringLiteral("OK"), QRect(128, 140, 86, 32));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "CancelBtn", QStringLiteral("Cancel"), QRect(224, 140, 86, 32));

    connect(m_okButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { confirmTitle(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SiteTitleDialog::clearTitle()
{
    m_titleBox->clear();
}

void SiteTitleDialog::confirmTitle()
{
    if (Text::trim(m_titleBox->text()).isEmpty()) {
        showMessage(QStringLiteral("Title cannot be blank"));
        return;
    }
    if (!SitesFile::fits(Text::trim(m_titleBox->text()))) {
        showMessage(QStringLiteral("The title can be at most 255 characters long."));
        return;
    }
    done(mrOk);
}

void SiteTitleDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_titleBox->setFocus();
}
