#include "schedule/ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new PageControlTabBar(this));
}

PageControlTabBar::PageControlTabBar(PageControl *owner)
    : QTabBar(owner)
    , m_owner(owner)
{
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
}

QSize PageControlTabBar::tabSizeHint(int index) const
{
    const QFontMetrics fm(font());
    return {25 + fm.horizontalAdvance(tabText(index)) + 14, qMax(24, fm.height() + 10)};
}

void PageControlTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        const QRect rect = tabRect(i);
        p.save();
        p.setClipRect(rect);
        if (m_owner->onDrawTab)
            m_owner->onDrawTab(p, i, rect, i == currentIndex(), i == m_hot);
        p.restore();
    }
}

void PageControlTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const int hot = tabAt(event->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
    QTabBar::mouseMoveEvent(event);
}

void PageControlTabBar::leaveEvent(QEvent *event)
{
    m_hot = -1;
    update();
    QTabBar::leaveEvent(event);
}
