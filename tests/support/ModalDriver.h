#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QDialog;
class QWidget;

// Answers modal windows as a user would: for each expected window (by objectName), a step that
// fills controls and presses buttons, found by their objectNames. Steps run in order, one per
// showing of a modal window; a modal window that no step expects is cancelled and recorded.
class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(QWidget *modal)>;

    ModalDriver();
    ~ModalDriver() override;

    // Queues a step for the next showing of the modal window named window.
    ModalDriver &on(const QString &window, Step step);

    // Ready-made steps.
    static Step setText(const QString &control, const QString &text);
    static Step click(const QString &control);
    static Step check(const QString &control);
    static Step reject(); // as Esc or the close box
    static Step seq(std::initializer_list<Step> steps);

    // Finds a control of a window by its objectName; fails the test when missing.
    static QWidget *control(QWidget *window, const QString &name);

    int pending() const { return int(m_steps.size()); }
    const QStringList &handled() const { return m_handled; }
    const QStringList &unexpected() const { return m_unexpected; }

private:
    void poll();

    struct Entry {
        QString window;
        Step step;
    };
    QList<Entry> m_steps;
    QTimer m_timer;
    QHash<const QObject *, int> m_seenShows; // the last showing seen of each window
    bool m_stepDone = true;
    QStringList m_handled;
    QStringList m_unexpected;
};
