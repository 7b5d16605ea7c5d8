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

UnknownPageDialog *fParentPass = nullptr;

UnknownPageDialog::UnknownPageDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace PromptLook;
    setObjectName(QStringLiteral("fParentPass"));
    setWindowTitle(QStringLiteral("Unknown Web Page"));
    setFixedSize(640, 184);
    setFont(makeFont(QStringLiteral("Verdana"), 16, true));
    fillBackground(this, background());

    Image1 = picture(this, "Image1", QRect(8, 8, 80, 80));
    lblWarning = label(this, "lblWarning", QStringLiteral("Wisplet doesn't know this web page:"),
                       QRect(96, 6, 349, 24));
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setFont(makeFont(QStringLiteral("Verdana"), 17, true));
    setTextColor(lblWarning, heading());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(QStringLiteral("Web page address"));
    Panel1->setGeometry(96, 34, 349, 50);
    fillBackground(Panel1, QColor(255, 245, 197));
    // Plain text, so an "&" in the address shows as itself.
    lblURL = label(Panel1, "lblURL", QString(), QRect(4, 4, 341, 42));
    lblURL->setAccessibleName(QStringLiteral("Web page address"));
    lblURL->setFont(makeFont(QStringLiteral("Verdana"), 11));
    lblURL->setWordWrap(true);
    lblURL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(lblURL, Qt::black);

    Label2 = label(this, "Label2", QStringLiteral("You will need the password to approve it."),
                   QRect(96, 88, 349, 24));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(makeFont(QStringLiteral("Verdana"), 17));
    setTextColor(Label2, heading());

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
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(note.join(QString()).simplified());
    RichEdit1->setPlainText(note.join(QLatin1Char('\n')));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setFont(makeFont(QStringLiteral("Verdana"), 11));
    RichEdit1->setGeometry(456, 8, 176, 168);
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, noteColour());
    RichEdit1->setPalette(pal);

    btnApprove =
        button(this, "btnApprove", QStringLiteral("&Approve It"), QRect(112, 128, 140, 36));
    btnCancel = button(this, "btnCancel", QStringLiteral("&Ignore it"), QRect(290, 128, 140, 36));
    btnCancel->setDefault(true);
    setTabOrder(btnCancel, btnApprove);

    connect(btnApprove, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { askForApproval(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void UnknownPageDialog::askForApproval()
{
    if (!fApproveDlg)
        return;
    fApproveDlg->edPassword->clear();
    if (showModal(fApproveDlg) != mrOk)
        return;
    m_approval = fApproveDlg->approval();
    done(mrOk);
}
