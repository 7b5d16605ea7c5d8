// The Activity tab's chart as a picture: each day's bar is as tall as its minutes say, measured
// in the painted pixels (a column through the bar's middle), not compared with a stored image.
#include "schedule/ui/ActivityChart.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {
const QColor bar(255, 17, 0);

// The height of the bar colour in the picture's column x, counted up from the plot's floor.
int paintedHeight(const QImage &picture, int x, int floor)
{
    int h = 0;
    for (int y = floor; y >= 0 && picture.pixelColor(x, y) == bar; --y)
        ++h;
    return h;
}
} // namespace

class TestActivityChart : public QObject {
    Q_OBJECT

private slots:
    void barsStandAsHighAsTheirMinutes_data()
    {
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<int>("scale"); // the minutes the plot's full height stands for
        QTest::newRow("a quiet fortnight: an hour's scale")
            << QList<int>{0, 5, 30, 60, 0, 0, 0, 15, 45, 0, 0, 0, 20, 10} << 60;
        QTest::newRow("a long day sets the scale, to the next hour")
            << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 150, 90, 30} << 180;
    }
    void barsStandAsHighAsTheirMinutes()
    {
        QFETCH(QList<int>, minutes);
        QFETCH(int, scale);
        ActivityChart chart;
        chart.resize(280, 200);
        chart.setMinutes(minutes, QDate(2024, 1, 8));
        const QImage picture = chart.grab().toImage();
        const QRect plot = chart.plotArea();
        for (int i = 0; i < minutes.size(); ++i) {
            const int x = chart.barRect(i).center().x();
            const int expected = plot.height() * minutes.at(i) / scale;
            const int painted = paintedHeight(picture, x, plot.bottom());
            QVERIFY2(qAbs(painted - expected) <= 1,
                     qPrintable(QStringLiteral("day %1: %2 pixels for %3 minutes, %4 expected")
                                    .arg(i)
                                    .arg(painted)
                                    .arg(minutes.at(i))
                                    .arg(expected)));
        }
        // Between the bars the plot shows no bar colour.
        const int gap = (chart.barRect(0).right() + chart.barRect(1).left()) / 2;
        QCOMPARE(paintedHeight(picture, gap, plot.bottom()), 0);
    }
};

QTEST_MAIN(TestActivityChart)
#include "TestActivityChart.moc"
