#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

// The bar chart of the Activity tab: minutes on pages for each of the last days, one bar a day,
// the newest on the right, painted with QPainter. The tallest bar (at least an hour) fills the
// plot's height.
class ActivityChart : public QWidget {
    Q_OBJECT
public:
    explicit ActivityChart(QWidget *parent = nullptr);

    void setMinutes(const QList<int> &minutes, const QDate &lastDay);
    const QList<int> &minutes() const { return m_minutes; }

    // Where the plot lies and where day i's bar stands, for tests that measure the picture.
    QRect plotArea() const;
    QRect barRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int scaleMinutes() const;

    QList<int> m_minutes;
    QDate m_lastDay;
};
