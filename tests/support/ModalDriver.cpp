#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace {
// Counts showings of each modal window, so that a window shown again gets the next step.
const char *showCountProperty = "_modalDriverShowCount";

class ShowCounter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            o->setProperty(showCountProperty, o->property(showCountProperty).toInt() + 1);
        return false;
    }
};
ShowCounter *counter = nullptr;
} // namespace

ModalDriver::ModalDriver()
{
    if (!counter) {
        counter = new ShowCounter(qApp);
        qApp->installEventFilter(counter);
    }
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

ModalDriver &ModalDriver::on(const QString &window, Step step)
{
    m_steps.append({window, std::move(step)});
    return *this;
}

QWidget *ModalDriver::control(QWidget *window, const QString &name)
{
    QWidget *w = window->findChild<QWidget *>(name);
    if (!w)
        qWarning("ModalDriver: no control %s in %s", qPrintable(name),
                 qPrintable(window->objectName()));
    return w;
}

ModalDriver::Step ModalDriver::setText(const QString &controlName, const QString &text)
{
    return [controlName, text](QWidget *modal) {
        QWidget *w = control(modal, controlName);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(text);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setEditText(text);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setPlainText(text);
    };
}

ModalDriver::Step ModalDriver::click(const QString &controlName)
{
    return [controlName](QWidget *modal) {
        if (auto *b = qobject_cast<QAbstractButton *>(control(modal, controlName)))
            b->click();
    };
}

ModalDriver::Step ModalDriver::check(const QString &controlName)
{
    return [controlName](QWidget *modal) {
        if (auto *b = qobject_cast<QAbstractButton *>(control(modal, controlName)))
            b->setChecked(true);
    };
}

ModalDriver::Step ModalDriver::reject()
{
    return [](QWidget *modal) {
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
    };
}

ModalDriver::Step ModalDriver::seq(std::initializer_list<Step> steps)
{
    QList<Step> list(steps);
    return [list](QWidget *modal) {
        QPointer<QWidget> guard(modal);
        for (const Step &s : list) {
            if (!guard || !guard->isVisible())
                return;
            s(guard);
        }
    };
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    const int shows = modal->property(showCountProperty).toInt();
    // Every window's showing counts once: a window under a nested one it opened is active again
    // for a moment when that one closes, before it closes itself, and is no new showing.
    const auto seen = m_seenShows.constFind(modal);
    const bool sameShowing = seen != m_seenShows.constEnd() && *seen == shows;
    // A window that stays open after its step (a wrong entry) gets the next step for it.
    if (sameShowing &&
        (!m_stepDone || m_steps.isEmpty() || m_steps.first().window != modal->objectName()))
        return;
    if (seen == m_seenShows.constEnd())
        connect(modal, &QObject::destroyed, this,
                [this](QObject *gone) { m_seenShows.remove(gone); });
    m_seenShows.insert(modal, shows);
    if (m_steps.isEmpty() || m_steps.first().window != modal->objectName()) {
        m_unexpected.append(modal->objectName());
        QPointer<QWidget> guard(modal);
        QTimer::singleShot(0, this, [guard] {
            if (guard)
                reject()(guard);
        });
        return;
    }
    Entry e = m_steps.takeFirst();
    m_handled.append(e.window);
    QPointer<QWidget> guard(modal);
    m_stepDone = false;
    // Run the step from a fresh event, so that a nested modal window it opens is served too.
    QTimer::singleShot(0, this, [this, guard, step = e.step] {
        if (guard && guard->isVisible())
            step(guard);
        m_stepDone = true;
    });
}
