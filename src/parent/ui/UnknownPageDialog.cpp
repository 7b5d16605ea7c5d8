#include "parent/ui/UnknownPageDialog.h"

#include "parent/ui/PromptLook.h"
#include "parent/ui/ApprovalDialog.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/ui/ShowModal.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

UnknownPageDialog::UnknownPageDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fParentPass"));
    setWindowTitle(QStringLiteral("Unknown Web Page"));
    setFixedSize(640, 184);
    setFont(makeFont(QStringLiteral("Verdana"), 16, true));
    fillBackground(this, background());

    m_pictureLabel = picture(this, "Image1", QRect(8, 8, 80, 80));
    m_warningLabel = label(this, "lblWarning", QStringLiteral("Wisplet doesn't know this web page:"),
                       QRect(96, 6, 349, 24));
    m_warningLabel->setAlignment(Qt::AlignCenter);
    m_warningLabel->setFont(makeFont(QStringLiteral("Verdana"), 17, true));
    setTextColor(m_warningLabel, heading());

    m_addressPanel = new QFrame(this);
    m_addressPanel->setObjectName(QStringLiteral("Panel1"));
    m_addressPanel->setAccessibleName(QStringLiteral("Web page address"));
    m_addressPanel->setGeometry(96, 34, 349, 50);
    fillBackground(m_addressPanel, QColor(255, 245, 197));
    // Plain text, so an "&" in the address shows as itself.
    m_addressLabel = label(m_addressPanel, "lblURL", QString(), QRect(4, 4, 341, 42));
    m_addressLabel->setAccessibleName(QStringLiteral("Web page address"));
    m_addressLabel->setFont(makeFont(QStringLiteral("Verdana"), 11));
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_addressLabel, Qt::black);

    m_passwordNeededLabel = label(this, "Label2", QStringLiteral("You will need the password to approve it."),
                   QRect(96, 88, 349, 24));
    m_passwordNeededLabel->setAlignment(Qt::AlignCenter);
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
    m_explanationText = new QTextEdit(this);
    m_explanationText->setObjectName(QStringLiteral("RichEdit1"));
    m_explanationText->setAccessibleName(note.join(QString()).simplified());
    m_explanationText->setPlainText(note.join(QLatin1Char('\n')));
    m_explanationText->setReadOnly(true);
    m_explanationText->setFocusPolicy(Qt::NoFocus);
    m_explanationText->setFont(makeFont(QStringLiteral("Verdana"), 11));
    m_explanationText->setGeometry(456, 8, 176, 168);
    QPalette pal = m_explanationText->palette();
    pal.setColor(QPalette::Base, noteColour());
    m_explanationText->setPalette(pal);

    m_approveButton =
        button(this, "btnApprove", QStringLiteral("&Approve It"), QRect(96, 128, 112, 36));
    m_cancelButton = button(this, "btnCancel", QStringLiteral("&Ignore it"), QRect(216, 128, 112, 36));
    // No adult at hand: the page waits in the request list for a parent.
    m_askLaterButton =
        button(this, "btnAskLater", QStringLiteral("Ask &later"), QRect(336, 128, 112, 36));
    m_cancelButton->setDefault(true);
    setTabOrder(m_cancelButton, m_approveButton);
    setTabOrder(m_approveButton, m_askLaterButton);
    connect(m_askLaterButton, &QPushButton::clicked, this, [this] {
        m_askedLater = true;
        reject();
    });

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
