#pragma once

#include <QTabBar>
#include <QTabWidget>
#include <functional>

class QPainter;

// A tab control whose tabs its window draws (onDrawTab), with room on each tab for an 18-pixel
// image left of the caption and a highlight under the mouse.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    // Draws tab index in rect; active is the shown tab, hot the tab under the mouse.
    std::function<void(QPainter &painter, int index, const QRect &rect, bool active, bool hot)>
        onDrawTab;
};

// The tab bar of a PageControl.
class PageControlTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit PageControlTabBar(PageControl *owner);
    int hotTab() const { return m_hot; }

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    PageControl *m_owner;
    int m_hot = -1;
};
