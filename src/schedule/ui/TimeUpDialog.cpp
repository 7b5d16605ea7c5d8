#include "schedule/ui/TimeUpDialog.h"

#include "platform/ActivityLog.h"
#include "parent/ParentAccess.h"
#include "parent/ui/ParentPrompts.h"
#include "parent/ui/PromptLook.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Trace.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/PageHold.h"
#include "platform/ui/ShowModal.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/ui/ScheduleArt.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>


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

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setObjectName(QStringLiteral("Image1"));
    m_pictureLabel->setAccessibleName(QStringLiteral("Time is up"));
    m_pictureLabel->setPixmap(ScheduleArt::pixmap(QStringLiteral("timeUp"), QSize(87, 87)));
    m_pictureLabel->setGeometry(8, 8, 87, 87);

    m_warningLabel = label(this, "lblWarning", QStringLiteral("Your time is up. "), bold);
    m_warningLabel->setStyleSheet(warningColour);
    m_warningLabel->setAlignment(Qt::AlignCenter);
    m_warningLabel->setGeometry(100, 24, 300, 20);

    m_closingLabel = label(this, "Label3", QStringLiteral("Wisplet will now close."), bold);
    m_closingLabel->setStyleSheet(warningColour);
    m_closingLabel->setAlignment(Qt::AlignCenter);
    m_closingLabel->setGeometry(100, 50, 300, 20);

    m_moreTimeLabel = label(this, "Label2", QStringLiteral("Want a bit more time?"), bold);
    m_moreTimeLabel->setGeometry(24, 110, 380, 20);

    m_extendLabel = label(this, "Label4", QStringLiteral("To extend surfing time by"), bold);
    m_extendLabel->setGeometry(24, 142, 210, 22);

    m_minutesBox = new QComboBox(this);
    m_minutesBox->setObjectName(QStringLiteral("cbTime"));
    m_minutesBox->setAccessibleName(QStringLiteral("To extend surfing time by"));
    m_minutesBox->setEditable(true);
    m_minutesBox->setInsertPolicy(QComboBox::NoInsert);
    m_minutesBox->setMaxVisibleItems(4);
    m_minutesBox->addItems(
        {QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60")});
    m_minutesBox->setGeometry(238, 140, 60, 24);

    m_minutesLabel = label(this, "Label1", QStringLiteral("minutes,"), bold);
    m_minutesLabel->setGeometry(304, 142, 90, 22);

    m_actionLabel = label(this, "lblAction", QStringLiteral("enter password:"), bold);
    m_actionLabel->setGeometry(24, 176, 150, 22);

    m_passwordBox = new QLineEdit(this);
    m_passwordBox->setObjectName(QStringLiteral("edPassword"));
    m_passwordBox->setAccessibleName(QStringLiteral("enter password:"));
    m_passwordBox->setEchoMode(QLineEdit::Password);
    m_passwordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    m_passwordBox->setGeometry(178, 174, 180, 24);
    m_passwordBox->installEventFilter(this);

    m_forgotPasswordLink =
        new QLabel(QStringLiteral("Click here if you forgot your password"), this);
    m_forgotPasswordLink->setObjectName(QStringLiteral("lblForgot"));
    m_forgotPasswordLink->setAccessibleName(m_forgotPasswordLink->text());
    m_forgotPasswordLink->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    QFont link(QStringLiteral("Verdana"));
    link.setPixelSize(11);
    link.setUnderline(true);
    m_forgotPasswordLink->setFont(link);
    m_forgotPasswordLink->setAlignment(Qt::AlignCenter);
    m_forgotPasswordLink->setCursor(Qt::PointingHandCursor);
    m_forgotPasswordLink->setGeometry(24, 206, 372, 18);
    m_forgotPasswordLink->installEventFilter(this);

    m_continueButton = new QPushButton(QStringLiteral("&Continue"), this);
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_continueButton->setAccessibleName(QStringLiteral("Continue"));
    m_continueButton->setDefault(true);
    m_continueButton->setGeometry(110, 244, 95, 30);

    m_cancelButton = new QPushButton(QStringLiteral("E&xit"), this);
    m_cancelButton->setObjectName(QStringLiteral("bbtnCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Exit"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setGeometry(216, 244, 95, 30);

    setTabOrder(m_passwordBox, m_continueButton);
    setTabOrder(m_continueButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_minutesBox);

    connect(m_continueButton, &QPushButton::clicked, this, [this] { continueWithExtraTime(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // The clock is read each second, so the limit follows the program's clock, also in tests.
    m_unansweredTimer = new QTimer(this);
    m_unansweredTimer->setInterval(1000);
    connect(m_unansweredTimer, &QTimer::timeout, this, [this] { closeIfUnanswered(); });
    m_minutesBox->installEventFilter(this);
    if (m_minutesBox->lineEdit())
        m_minutesBox->lineEdit()->installEventFilter(this);
}

TimeUpDialog::~TimeUpDialog() = default;

void TimeUpDialog::done(int result)
{
    if (result != mrOk)
        for (const auto &hold : m_pageHolds)
            hold->keep();
    m_pageHolds.clear();
    QDialog::done(result);
}

void TimeUpDialog::closeIfUnanswered()
{
    // A message or the forgotten-password questions open over the prompt: someone is there,
    // and the two minutes count again once it is closed.
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) {
        m_lastAnswerAt = Clock::instance().now();
        return;
    }
    if (m_lastAnswerAt.secsTo(Clock::instance().now()) < unansweredLimitSecs)
        return;
    logEvent(QStringLiteral("Time is Up! prompt unanswered; closing"));
    done(mrCancel);
}

std::optional<QDateTime> TimeUpDialog::askForMoreTime()
{
    resetPrompt();
    centerOnScreen(this);
    if (showModal(this) != mrOk)
        return std::nullopt;
    return m_allowedUntil;
}

void TimeUpDialog::resetPrompt()
{
    m_minutesBox->setEditText(QStringLiteral("15"));
    m_passwordBox->clear();
}

void TimeUpDialog::tryExtend(int minutes)
{
    const ParentAccess *access = ParentAccess::main();
    if (access && access->checkPassword(m_passwordBox->text())) {
        m_allowedUntil = ScheduleEnforcement::addMinutes(Clock::instance().now(), minutes);
        done(mrOk);
        return;
    }
    if (ActivityLog *log = ActivityLog::current())
        log->wrongPassword(Clock::instance().now(), objectName());
    showMessage(QStringLiteral("Sorry that's not the right password."));
}

void TimeUpDialog::continueWithExtraTime()
{
    HandlerGuard::run([this] {
        const int minutes = ScheduleEnforcement::minutesFromText(m_minutesBox->currentText());
        if (minutes < 1) {
            showMessage(QStringLiteral("Not a valid number of minutes"));
            return;
        }
        tryExtend(minutes);
    });
}

void TimeUpDialog::showEvent(QShowEvent *event)
{
    m_passwordBox->clear();
    m_passwordBox->setFocus();
    m_lastAnswerAt = Clock::instance().now();
    m_unansweredTimer->start();
    if (m_pageHolds.empty())
        m_pageHolds = PageHold::holdAll();
    QDialog::showEvent(event);
}

void TimeUpDialog::hideEvent(QHideEvent *event)
{
    m_unansweredTimer->stop();
    QDialog::hideEvent(event);
}

bool TimeUpDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_passwordBox || watched == m_minutesBox ||
         watched == m_minutesBox->lineEdit()) &&
        event->type() == QEvent::KeyPress)
        m_lastAnswerAt = Clock::instance().now();
    if (watched == m_passwordBox && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            logEvent(QStringLiteral("------edPasswordKeyUp event"));
    } else if (watched == m_forgotPasswordLink && event->type() == QEvent::MouseButtonRelease) {
        HandlerGuard::run([this] { showForgottenPassword(m_securityQuestionDialog); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
