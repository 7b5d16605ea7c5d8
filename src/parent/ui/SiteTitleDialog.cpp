#include "parent/ui/SiteTitleDialog.h"

#include "parent/SitesFile.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/ui/StartSize.h"

#include "platform/Text.h"
#include <QBoxLayout>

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
    setFont(makeFont(QStringLiteral("Verdana"), 19));

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setAccessibleName(QStringLiteral("Title"));
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setMinimumSize(421, 121);
    m_promptLabel =
        label(m_bevel, "Label1", QStringLiteral("Please enter a title for this web site"));
    m_promptLabel->setFont(makeFont(QStringLiteral("Verdana"), 19, true));
    m_promptLabel->setWordWrap(true);
    setTextColor(m_promptLabel, headingOn(palette().color(QPalette::Window)));
    m_titleBox = edit(m_bevel, "edTitle", m_promptLabel->text(), false);
    m_titleBox->setFont(makeFont(QStringLiteral("Verdana"), 16));
    m_titleBox->setMinimumHeight(30);
    m_promptLabel->setBuddy(m_titleBox);
    auto *inside = new QVBoxLayout(m_bevel);
    inside->setContentsMargins(8, 12, 8, 12);
    inside->setSpacing(12);
    inside->addWidget(m_promptLabel);
    inside->addWidget(m_titleBox);
    inside->addStretch(1);
    m_okButton = button(this, "OKBtn", QStringLiteral("OK"), QSize(86, 32));
    m_okButton->setDefault(true);
    m_cancelButton = button(this, "CancelBtn", QStringLiteral("Cancel"), QSize(86, 32));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 10);
    column->setSpacing(11);
    column->addWidget(m_bevel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    startAt(this, QSize(437, 182));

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
