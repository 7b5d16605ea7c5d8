#include "schedule/ui/ActivityChart.h"

#include <QPainter>

namespace {
const QColor barColour(255, 17, 0);
const QColor gridColour(200, 180, 110);
constexpr int axisWidth = 34;
constexpr int labelHeight = 18;
constexpr int top = 6;
} // namespace

ActivityChart::ActivityChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartMinutes"));
    setAccessibleName(QStringLiteral("Minutes a day"));
    setAutoFillBackground(false);
}

void ActivityChart::setMinutes(const QList<int> &minutes, const QDate &lastDay)
{
    m_minutes = minutes;
    m_lastDay = lastDay;
    QStringList told;
    for (qsizetype i = 0; i < minutes.size(); ++i)
        told.append(lastDay.addDays(i - minutes.size() + 1).toString(QStringLiteral("ddd d")) +
                    QStringLiteral(": ") + QString::number(minutes.at(i)));
    setAccessibleDescription(told.join(QStringLiteral(", ")));
    update();
}

int ActivityChart::scaleMinutes() const
{
    int most = 60;
    for (int m : m_minutes)
        most = qMax(most, m);
    // Up to the next whole hour, so the scale's lines fall on hours.
    return (most + 59) / 60 * 60;
}

QRect ActivityChart::plotArea() const
{
    return QRect(axisWidth, top, qMax(1, width() - axisWidth - 4),
                 qMax(1, height() - top - labelHeight));
}

QRect ActivityChart::barRect(int index) const
{
    const QRect plot = plotArea();
    const int n = qMax(1, int(m_minutes.size()));
    const int slot = plot.width() / n;
    const int minutes = index >= 0 && index < m_minutes.size() ? m_minutes.at(index) : 0;
    const int h = int(qint64(plot.height()) * qMax(0, minutes) / scaleMinutes());
    const int w = qMax(1, slot * 2 / 3);
    return QRect(plot.left() + index * slot + (slot - w) / 2, plot.bottom() + 1 - h, w, h);
}

void ActivityChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect plot = plotArea();
    const int scale = scaleMinutes();
    QFont small = font();
    small.setPixelSize(10);
    small.setBold(false);
    p.setFont(small);
    // A line for each hour of the scale, labelled in hours.
    for (int m = 0; m <= scale; m += 60) {
        const int y = plot.bottom() - int(qint64(plot.height() - 1) * m / scale);
        p.setPen(gridColour);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(Qt::black);
        p.drawText(QRect(0, y - 7, axisWidth - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m / 60) + QStringLiteral("h"));
    }
    for (int i = 0; i < m_minutes.size(); ++i) {
        const QRect bar = barRect(i);
        if (bar.height() > 0)
            p.fillRect(bar, barColour);
        p.setPen(Qt::black);
        const QDate day = m_lastDay.addDays(i - m_minutes.size() + 1);
        p.drawText(QRect(bar.center().x() - 20, plot.bottom() + 2, 40, labelHeight - 2),
                   Qt::AlignHCenter | Qt::AlignTop, day.toString(QStringLiteral("d")));
    }
}
