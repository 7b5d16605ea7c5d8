#include "schedule/ScheduleGuard.h"

#include "platform/ActivityLog.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "schedule/TimeUpPrompt.h"

#include <QEvent>
#include <QTimer>

namespace {
// Every key, click, wheel turn and mouse move of the program keeps the allowance's time going.
class InputWatch : public QObject {
public:
    InputWatch(ScheduleGuard *guard)
        : QObject(guard)
        , m_guard(guard)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            m_guard->noteInput();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ScheduleGuard *m_guard;
};
} // namespace

ScheduleGuard::ScheduleGuard(TimeUpPrompt *prompt, QObject *parent)
    : QObject(parent)
    , m_inputWatch(new InputWatch(this))
    , m_prompt(prompt)
    , m_enforcement(&m_schedule)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("timerSched"));
    m_timer->setInterval(30000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        HandlerGuard::run([this] { checkSchedule(); });
        emit ticked();
    });
}

ScheduleGuard::~ScheduleGuard() = default;

qint64 ScheduleGuard::countActiveTime()
{
    const QDateTime now = Clock::instance().now();
    const qint64 before = m_activeTime.usedSeconds(now.date());
    const qint64 used = m_activeTime.tick(now, m_windowActive && m_windowActive());
    // The day's count outlives the run, so starting again gives no fresh allowance.
    if (used != before)
        if (ActivityLog *log = ActivityLog::current())
            log->raiseActiveSeconds(now.date(), used);
    return used;
}

qint64 ScheduleGuard::usedSeconds() const
{
    return m_activeTime.usedSeconds(Clock::instance().now().date());
}

void ScheduleGuard::start()
{
    m_allowance.load();
    const QDateTime now = Clock::instance().now();
    if (const ActivityLog *log = ActivityLog::current())
        m_activeTime.resume(now.date(), log->activeSeconds(now.date()));
    m_activeTime.tick(now, false);
    m_timer->start();
}

void ScheduleGuard::checkSchedule()
{
    // The prompt's own closing can activate a browser window, which checks again; one prompt is
    // enough.
    if (m_checking || !m_prompt)
        return;
    // wisplet-admin may have changed the hours while the browser runs.
    m_schedule.reloadIfChanged(fileName());
    const QDateTime now = Clock::instance().now();
    const qint64 used = countActiveTime();
    const bool locked = m_enforcement.timeIsUp(now);
    // The allowance's end keeps the extension rule of a locked hour: a grant runs to its end.
    const bool allowanceUsedUp =
        m_allowance.isUsedUp(now, used) && now > m_enforcement.allowedUntil();
    if (!locked && !allowanceUsedUp)
        return;
    m_checking = true;
    m_timer->stop();
    const std::optional<QDateTime> grantedUntil = m_prompt->askForMoreTime();
    m_checking = false;
    ActivityLog *log = ActivityLog::current();
    const QString reason = locked ? QStringLiteral("locked hour") : QStringLiteral("allowance");
    if (grantedUntil) {
        m_enforcement.setAllowedUntil(*grantedUntil);
        if (log) {
            const QDateTime granted = Clock::instance().now();
            log->timeUp(now, reason, QStringLiteral("extended"));
            log->extension(granted, int((granted.secsTo(*grantedUntil) + 30) / 60), *grantedUntil);
        }
        m_timer->start();
    } else {
        if (log)
            log->timeUp(now, reason, QStringLiteral("ended"));
        App::requestTerminate();
    }
}

void ScheduleGuard::pauseWhileShown(QObject *window)
{
    window->installEventFilter(this);
}

bool ScheduleGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        pause();
    else if (event->type() == QEvent::Hide)
        resume();
    return QObject::eventFilter(watched, event);
}

void ScheduleGuard::pause()
{
    if (m_pauses++ == 0)
        m_wasRunningBeforePause = m_timer->isActive();
    m_timer->stop();
}

void ScheduleGuard::resume()
{
    if (m_pauses == 0 || --m_pauses > 0)
        return;
    if (m_wasRunningBeforePause && !App::terminateRequested())
        m_timer->start();
    m_wasRunningBeforePause = false;
}
