#include "parent/ui/UnknownPageDialog.h"

#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/PromptLook.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

UnknownPageDialog::UnknownPageDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fParentPass"));
    setWindowTitle(QStringLiteral("Unknown Web Page"));
    setFont(makeFont(QStringLiteral("Verdana"), 16, true));
    fillBackground(this, background());

    m_pictureLabel = picture(this, "Image1", QSize(80, 80));
    m_warningLabel =
        label(this, "lblWarning", QStringLiteral("Wisplet doesn't know this web page:"));
    m_warningLabel->setAlignment(Qt::AlignCenter);
    m_warningLabel->setFont(makeFont(QStringLiteral("Verdana"), 17, true));
    setTextColor(m_warningLabel, heading());

    m_addressPanel = new QFrame(this);
    m_addressPanel->setObjectName(QStringLiteral("Panel1"));
    m_addressPanel->setAccessibleName(QStringLiteral("Web page address"));
    m_addressPanel->setMinimumSize(349, 50);
    fillBackground(m_addressPanel, QColor(255, 245, 197));
    // Plain text, so an "&" in the address shows as itself.
    m_addressLabel = label(m_addressPanel, "lblURL", QString());
    m_addressLabel->setAccessibleName(QString());
    m_addressLabel->setAccessibleDescription(QStringLiteral("Web page address"));
    m_addressLabel->setFont(makeFont(QStringLiteral("Verdana"), 11));
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_addressLabel, Qt::black);
    auto *address = new QVBoxLayout(m_addressPanel);
    address->setContentsMargins(4, 4, 4, 4);
    address->addWidget(m_addressLabel);

    m_passwordNeededLabel =
        label(this, "Label2", QStringLiteral("You will need the password to approve it."));
    m_passwordNeededLabel->setAlignment(Qt::AlignCenter);
    m_passwordNeededLabel->setWordWrap(true);
    m_passwordNeededLabel->setFont(makeFont(QStringLiteral("Verdana"), 17));
    setTextColor(m_passwordNeededLabel, heading());

    const QStringList note = {QStringLiteral("Wisplet wants to show "),
                              QStringLiteral("something from an "),
                              QStringLiteral("unapproved web page."),
                              QString(),
                              QStringLiteral("It may be an ad, or just a "),
                              QStringLiteral("web page Wisplet doesn't "),
                              QStringLiteral("know about. "),
                              QString(),
                              QStringLiteral("Ask an adult to help you "),
                              QStringLiteral("decide if you should view "),
                              QStringLiteral("it.")};
    m_explanationText = noteBox(this, "RichEdit1", note, QSize(176, 168));
    m_explanationText->setFont(makeFont(QStringLiteral("Verdana"), 11));

    m_approveButton = button(this, "btnApprove", QStringLiteral("&Approve It"), QSize(112, 36));
    m_cancelButton = button(this, "btnCancel", QStringLiteral("&Ignore it"), QSize(112, 36));
    // No adult at hand: the page waits in the request list for a parent.
    m_askLaterButton = button(this, "btnAskLater", QStringLiteral("Ask &later"), QSize(112, 36));
    m_cancelButton->setDefault(true);
    setTabOrder(m_cancelButton, m_approveButton);
    setTabOrder(m_approveButton, m_askLaterButton);
    connect(m_askLaterButton, &QPushButton::clicked, this, [this] {
        m_askedLater = true;
        reject();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_pictureLabel, 0, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(m_warningLabel);
    middle->addWidget(m_addressPanel);
    middle->addWidget(m_passwordNeededLabel);
    middle->addStretch(1);
    middle->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_approveButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_askLaterButton);
    buttons->addStretch(1);
    middle->addLayout(buttons);
    middle->addSpacing(12);
    row->addLayout(middle, 1);
    row->addSpacing(3);
    row->addWidget(m_explanationText, 0, Qt::AlignTop);
    startAt(this, QSize(640, 184));

    connect(m_approveButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { askForApproval(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void UnknownPageDialog::askForApproval()
{
    if (!m_approvalDialog)
        return;
    m_approvalDialog->passwordBox()->clear();
    if (showModal(m_approvalDialog) != mrOk)
        return;
    m_approval = m_approvalDialog->approval();
    done(mrOk);
}
