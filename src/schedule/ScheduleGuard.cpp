#include "schedule/ScheduleGuard.h"

#include "platform/ActivityLog.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "schedule/TimeUpPrompt.h"

#include <QEvent>
#include <QTimer>

ScheduleGuard::ScheduleGuard(TimeUpPrompt *prompt, QObject *parent)
    : QObject(parent)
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

void ScheduleGuard::start()
{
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
    if (!m_enforcement.timeIsUp(now))
        return;
    m_checking = true;
    m_timer->stop();
    const std::optional<QDateTime> grantedUntil = m_prompt->askForMoreTime();
    m_checking = false;
    ActivityLog *log = ActivityLog::current();
    const QString reason = QStringLiteral("locked hour");
    if (grantedUntil) {
        m_enforcement.setAllowedUntil(*grantedUntil);
        if (log) {
            const QDateTime granted = Clock::instance().now();
            log->timeUp(now, reason, QStringLiteral("extended"));
            log->extension(granted, int((granted.secsTo(*grantedUntil) + 30) / 60),
                           *grantedUntil);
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
