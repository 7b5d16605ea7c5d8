#pragma once

#include "platform/Clock.h"
#include "schedule/ActiveTime.h"
#include "schedule/DailyAllowance.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/WeeklySchedule.h"

#include <QObject>
#include <functional>

class QTimer;
class TimeUpPrompt;

// Enforces the weekly schedule for the whole run: it holds the schedule in force, the granted
// time and the 30-second timer, runs the check on every tick and at each activation of a browser
// window, and asks the time-is-up prompt. The settings window edits schedule() in place, so an
// edit is in force at once.
class ScheduleGuard : public QObject {
    Q_OBJECT
public:
    explicit ScheduleGuard(TimeUpPrompt *prompt, QObject *parent = nullptr);
    ~ScheduleGuard() override;

    // The schedule's file in the working folder.
    static QString fileName() { return QStringLiteral("schedule.dat"); }

    WeeklySchedule &schedule() { return m_schedule; }
    const WeeklySchedule &schedule() const { return m_schedule; }
    const ScheduleEnforcement &enforcement() const { return m_enforcement; }
    bool isLockedAt(const QDateTime &moment) const { return m_enforcement.isLockedAt(moment); }
    // The end of the running or last extension.
    QDateTime allowedUntil() const { return m_enforcement.allowedUntil(); }
    void setPrompt(TimeUpPrompt *prompt) { m_prompt = prompt; }

    // Starts the timer (once the schedule has been read at start-up).
    void start();
    // The enforcement step: the schedule is read again when its file changed on disk; when time
    // is up, the prompt; a grant sets the granted time, anything else ends the program and
    // leaves the timer stopped.
    void checkSchedule();

    // No check runs while window is shown: the timer stops when it is shown and starts again when
    // it is hidden, unless the program is ending meanwhile.
    void pauseWhileShown(QObject *window);

    QTimer *timer() const { return m_timer; }

    // The daily allowance (allowance.dat), read at start(); the settings window edits it and
    // saves it with the schedule.
    DailyAllowance &allowance() { return m_allowance; }
    // Whether a browser window is the active window now (the program says; no widgets here).
    void setWindowActive(std::function<bool()> active) { m_windowActive = std::move(active); }
    // Input from the user: the time counts on for IdleSeconds from here.
    void noteInput() { m_activeTime.input(Clock::instance().now()); }
    // Counts the time since the last count; the seconds used today.
    qint64 countActiveTime();
    qint64 usedSeconds() const;
    // Watches the whole program's input (installed on the application by the program).
    QObject *inputWatch() const { return m_inputWatch; }

signals:
    // After every tick's check: what shows the granted time refreshes itself.
    void ticked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pause();
    void resume();

    DailyAllowance m_allowance;
    ActiveTime m_activeTime;
    std::function<bool()> m_windowActive;
    QObject *m_inputWatch;
    TimeUpPrompt *m_prompt;
    WeeklySchedule m_schedule;
    ScheduleEnforcement m_enforcement;
    QTimer *m_timer;
    bool m_checking = false;
    bool m_wasRunningBeforePause = false;
    int m_pauses = 0;
};
