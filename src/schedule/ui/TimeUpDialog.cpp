#include "schedule/ui/TimeUpDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ui/ParentPrompts.h"
#include "parent/ui/PromptLook.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Trace.h"
#include "platform/ui/FillBackground.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/ui/ScheduleArt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TimeUpDialog *fTimePass = nullptr;

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(text);
    l->setFont(font);
    return l;
}

} // namespace

TimeUpDialog::TimeUpDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fTimePass"));
    setWindowTitle(QStringLiteral("Time is Up!"));
    setFixedSize(421, 292);
    fillBackground(this, PromptLook::background());

    QFont bold(QStringLiteral("Verdana"));
    bold.setPixelSize(13);
    bold.setBold(true);
    const QString warningColour = QStringLiteral("color: rgb(255, 17, 0);");

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Time is up"));
    Image1->setPixmap(ScheduleArt::pixmap(QStringLiteral("timeUp"), QSize(87, 87)));
    Image1->setGeometry(8, 8, 87, 87);

    lblWarning = label(this, "lblWarning", QStringLiteral("Your time is up. "), bold);
    lblWarning->setStyleSheet(warningColour);
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setGeometry(100, 24, 300, 20);

    Label3 = label(this, "Label3", QStringLiteral("Wisplet will now close."), bold);
    Label3->setStyleSheet(warningColour);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(100, 50, 300, 20);

    Label2 = label(this, "Label2", QStringLiteral("Want a bit more time?"), bold);
    Label2->setGeometry(24, 110, 380, 20);

    Label4 = label(this, "Label4", QStringLiteral("To extend surfing time by"), bold);
    Label4->setGeometry(24, 142, 210, 22);

    cbTime = new QComboBox(this);
    cbTime->setObjectName(QStringLiteral("cbTime"));
    cbTime->setAccessibleName(QStringLiteral("To extend surfing time by"));
    cbTime->setEditable(true);
    cbTime->setInsertPolicy(QComboBox::NoInsert);
    cbTime->setMaxVisibleItems(4);
    cbTime->addItems(
        {QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60")});
    cbTime->setGeometry(238, 140, 60, 24);

    Label1 = label(this, "Label1", QStringLiteral("minutes,"), bold);
    Label1->setGeometry(304, 142, 90, 22);

    lblAction = label(this, "lblAction", QStringLiteral("enter password:"), bold);
    lblAction->setGeometry(24, 176, 150, 22);

    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setAccessibleName(QStringLiteral("enter password:"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    edPassword->setGeometry(178, 174, 180, 24);
    edPassword->installEventFilter(this);

    lblForgot = new QLabel(QStringLiteral("Click here if you forgot your password"), this);
    lblForgot->setObjectName(QStringLiteral("lblForgot"));
    lblForgot->setAccessibleName(lblForgot->text());
    lblForgot->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    QFont link(QStringLiteral("Verdana"));
    link.setPixelSize(11);
    link.setUnderline(true);
    lblForgot->setFont(link);
    lblForgot->setAlignment(Qt::AlignCenter);
    lblForgot->setCursor(Qt::PointingHandCursor);
    lblForgot->setGeometry(24, 206, 372, 18);
    lblForgot->installEventFilter(this);

    btnContinue = new QPushButton(QStringLiteral("&Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setAccessibleName(QStringLiteral("Continue"));
    btnContinue->setDefault(true);
    btnContinue->setGeometry(110, 244, 95, 30);

    bbtnCancel = new QPushButton(QStringLiteral("E&xit"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnCancel->setAccessibleName(QStringLiteral("Exit"));
    bbtnCancel->setAutoDefault(false);
    bbtnCancel->setGeometry(216, 244, 95, 30);

    setTabOrder(edPassword, btnContinue);
    setTabOrder(btnContinue, bbtnCancel);
    setTabOrder(bbtnCancel, cbTime);

    connect(btnContinue, &QPushButton::clicked, this, [this] { continueWithExtraTime(); });
    connect(bbtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TimeUpDialog::resetPrompt()
{
    cbTime->setEditText(QStringLiteral("15"));
    edPassword->clear();
}

void TimeUpDialog::tryExtend(int Minutes)
{
    const ParentAccess *access = ParentAccess::main();
    if (access && access->checkPassword(edPassword->text())) {
        AllowedUntil = ScheduleEnforcement::addMinutes(Clock::instance().now(), Minutes);
        done(mrOk);
        return;
    }
    showMessage(QStringLiteral("Sorry that's not the right password."));
}

void TimeUpDialog::continueWithExtraTime()
{
    HandlerGuard::run([this] {
        const int minutes = ScheduleEnforcement::minutesFromText(cbTime->currentText());
        if (minutes < 1) {
            showMessage(QStringLiteral("Not a valid number of minutes"));
            return;
        }
        tryExtend(minutes);
    });
}

void TimeUpDialog::showEvent(QShowEvent *event)
{
    edPassword->clear();
    edPassword->setFocus();
    QDialog::showEvent(event);
}

bool TimeUpDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edPassword && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            logEvent(QStringLiteral("------edPasswordKeyUp event"));
    } else if (watched == lblForgot && event->type() == QEvent::MouseButtonRelease) {
        HandlerGuard::run([] { showForgottenPassword(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
