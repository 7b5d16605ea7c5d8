#include "schedule/ui/TimeLeftWarning.h"

#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/Trace.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/WebView.h"
#include "schedule/ScheduleEnforcement.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

TimeLeftWarning::TimeLeftWarning(const ScheduleEnforcement *enforcement, QObject *parent)
    : QObject(parent)
    , m_enforcement(enforcement)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(15 * 1000);
    connect(m_timer, &QTimer::timeout, this, [this] { HandlerGuard::run([this] { check(); }); });
    m_timer->start();
}

TimeLeftWarning::~TimeLeftWarning()
{
    hide();
}

void TimeLeftWarning::check()
{
    if (m_enforcement)
        update(*m_enforcement, Clock::instance().now());
}

void TimeLeftWarning::update(const ScheduleEnforcement &enforcement, const QDateTime &now)
{
    const std::optional<QDateTime> upAt =
        enforcement.timeUpWithin(now, ScheduleEnforcement::warningMinutes);
    if (!upAt) {
        hide();
        return;
    }
    if (*upAt == m_warnedFor)
        return;
    m_warnedFor = *upAt;
    show();
}

void TimeLeftWarning::show()
{
    hide();
    ++m_timesShown;
    logEvent(text());
    // Every browser window: the window that holds a page, shown or not.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        WebView *view = window->findChild<WebView *>();
        if (!view)
            continue;
        auto *label = new QLabel(text(), window);
        label->setObjectName(QStringLiteral("lblTimeLeft"));
        label->setAccessibleName(text());
        label->setAlignment(Qt::AlignCenter);
        label->setFocusPolicy(Qt::NoFocus);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font(QStringLiteral("Verdana"));
        font.setBold(true);
        font.setPixelSize(16);
        label->setFont(font);
        // White on a red dark enough for it (7:1), whatever the theme.
        fillBackground(label, QColor(180, 0, 0));
        place(label);
        window->installEventFilter(this);
        label->show();
        label->raise();
        m_labels.append(label);
    }
}

void TimeLeftWarning::place(QLabel *label)
{
    // Over the right end of the toolbar, which sits above the page.
    QWidget *window = label->parentWidget();
    const WebView *view = window->findChild<WebView *>();
    const int width = 190;
    const int height = 30;
    const int pageTop = view ? view->geometry().top() : height + 8;
    label->setGeometry(qMax(0, window->width() - width - 12), qMax(0, pageTop - height - 8), width,
                       height);
}

bool TimeLeftWarning::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        for (const QPointer<QLabel> &label : std::as_const(m_labels))
            if (label && label->parentWidget() == watched)
                place(label);
    return QObject::eventFilter(watched, event);
}

void TimeLeftWarning::hide()
{
    for (const QPointer<QLabel> &label : std::as_const(m_labels)) {
        if (!label)
            continue;
        label->parentWidget()->removeEventFilter(this);
        delete label.data();
    }
    m_labels.clear();
}

QList<QLabel *> TimeLeftWarning::labels() const
{
    QList<QLabel *> out;
    for (const QPointer<QLabel> &label : m_labels)
        if (label)
            out.append(label);
    return out;
}
