#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class QTimer;
class ScheduleEnforcement;

// "5 minutes left.": told once for each moment time will be up (a locked hour's start, the end
// of a grant), in the toolbar area of every browser window, so the child can finish. Not a
// window of its own: it takes no focus and waits for nothing. It looks at the program's clock
// every 15 seconds, so the warning comes within the minute whatever the schedule check does.
class TimeLeftWarning : public QObject {
    Q_OBJECT
public:
    explicit TimeLeftWarning(const ScheduleEnforcement *enforcement, QObject *parent = nullptr);
    ~TimeLeftWarning() override;

    // Shows the warning when it is due and has not been shown for that moment; takes it down
    // when it is no longer due.
    void check();
    void update(const ScheduleEnforcement &enforcement, const QDateTime &now);
    void hide();

    // The labels now on screen (one a browser window); for tests.
    QList<QLabel *> labels() const;
    // The look's timer: tests may shorten its 15 seconds.
    QTimer *timer() const { return m_timer; }
    int timesShown() const { return m_timesShown; }

    static QString text() { return QStringLiteral("5 minutes left."); }

protected:
    // Keeps each label at the right end of its window's toolbar when the window is resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
    static void place(QLabel *label);

    const ScheduleEnforcement *m_enforcement;
    QTimer *m_timer;
    QDateTime m_warnedFor;
    QList<QPointer<QLabel>> m_labels;
    int m_timesShown = 0;
};
