#include "schedule/ui/TimeUpDialog.h"

#include "parent/ParentAccess.h"
#include "parent/ui/LinkButton.h"
#include "parent/ui/ParentPrompts.h"
#include "parent/ui/PromptLook.h"
#include "platform/ActivityLog.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Trace.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/PageHold.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/ShowModal.h"
#include "platform/ui/StartSize.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/ui/ScheduleArt.h"

#include <QApplication>
#include <QBoxLayout>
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
    fillBackground(this, PromptLook::background());

    QFont bold(QStringLiteral("Verdana"));
    bold.setPixelSize(13);
    bold.setBold(true);

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setObjectName(QStringLiteral("Image1"));
    m_pictureLabel->setAccessibleName(QStringLiteral("Time is up"));
    m_pictureLabel->setPixmap(ScheduleArt::pixmap(QStringLiteral("timeUp"), QSize(87, 87)));
    m_pictureLabel->setFixedSize(87, 87);

    m_warningLabel = label(this, "lblWarning", QStringLiteral("Your time is up. "), bold);
    setTextColour(m_warningLabel, PromptLook::heading());
    m_warningLabel->setAlignment(Qt::AlignCenter);

    m_closingLabel = label(this, "Label3", QStringLiteral("Wisplet will now close."), bold);
    setTextColour(m_closingLabel, PromptLook::heading());
    m_closingLabel->setAlignment(Qt::AlignCenter);

    m_moreTimeLabel = label(this, "Label2", QStringLiteral("Want a bit more time?"), bold);

    m_extendLabel = label(this, "Label4", QStringLiteral("To extend surfing time by"), bold);

    m_minutesBox = new QComboBox(this);
    m_minutesBox->setObjectName(QStringLiteral("cbTime"));
    m_minutesBox->setAccessibleName(QStringLiteral("To extend surfing time by"));
    m_minutesBox->setEditable(true);
    m_minutesBox->setInsertPolicy(QComboBox::NoInsert);
    m_minutesBox->setMaxVisibleItems(4);
    m_minutesBox->addItems(
        {QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60")});
    // Wide enough for "60" in any font: a narrow box scrolled "15" to show ".5".
    m_minutesBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_minutesBox->setMinimumContentsLength(3);
    m_minutesBox->setMinimumSize(60, 24);

    m_minutesLabel = label(this, "Label1", QStringLiteral("minutes,"), bold);

    m_actionLabel = label(this, "lblAction", QStringLiteral("enter password:"), bold);

    m_passwordBox = new QLineEdit(this);
    m_passwordBox->setObjectName(QStringLiteral("edPassword"));
    m_passwordBox->setAccessibleName(QStringLiteral("enter password:"));
    m_passwordBox->setEchoMode(QLineEdit::Password);
    showBullets(m_passwordBox);
    m_passwordBox->setMinimumSize(180, 24);
    m_passwordBox->installEventFilter(this);

    m_forgotPasswordLink =
        new LinkButton(QStringLiteral("Click here if you forgot your password"), this);
    m_forgotPasswordLink->setObjectName(QStringLiteral("lblForgot"));
    QFont link(QStringLiteral("Verdana"));
    link.setPixelSize(11);
    link.setUnderline(true);
    m_forgotPasswordLink->setFont(link);

    m_continueButton = new QPushButton(QStringLiteral("&Continue"), this);
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_continueButton->setAccessibleName(QStringLiteral("Continue"));
    m_continueButton->setDefault(true);
    m_continueButton->setMinimumSize(95, 30);

    m_cancelButton = new QPushButton(QStringLiteral("E&xit"), this);
    m_cancelButton->setObjectName(QStringLiteral("bbtnCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Exit"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setMinimumSize(95, 30);

    setTabOrder(m_passwordBox, m_continueButton);
    setTabOrder(m_continueButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_minutesBox);
    setTabOrder(m_minutesBox, m_forgotPasswordLink);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 17, 18);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(m_pictureLabel);
    auto *warning = new QVBoxLayout;
    warning->addStretch(1);
    warning->addWidget(m_warningLabel);
    warning->addWidget(m_closingLabel);
    warning->addStretch(1);
    top->addLayout(warning, 1);
    column->addLayout(top);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 0, 0);
    body->setSpacing(10);
    body->addWidget(m_moreTimeLabel);
    auto *extend = new QHBoxLayout;
    extend->addWidget(m_extendLabel);
    extend->addWidget(m_minutesBox);
    extend->addWidget(m_minutesLabel);
    extend->addStretch(1);
    body->addLayout(extend);
    auto *password = new QHBoxLayout;
    password->addWidget(m_actionLabel);
    password->addWidget(m_passwordBox);
    password->addStretch(1);
    body->addLayout(password);
    body->addWidget(m_forgotPasswordLink);
    column->addLayout(body);
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(11);
    buttons->addStretch(1);
    buttons->addWidget(m_continueButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    startAt(this, QSize(421, 292));
    connect(m_forgotPasswordLink, &LinkButton::clicked, this, [this] {
        HandlerGuard::run([this] { showForgottenPassword(m_securityQuestionDialog); });
    });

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
    }
    return QDialog::eventFilter(watched, event);
}
