// The timing texts of a "downloading data" report.
#include "TestFolder.h"

#include "update/TransferTiming.h"

#include <QApplication>
#include <QTest>

class TestTransferTiming : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<quint32>("progress");
        QTest::addColumn<quint32>("max");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("estimated");

        QTest::newRow("whole speed keeps all its digits")
            << qint64(2000) << quint32(250000) << quint32(500000) << "00:00:02"
            << "125 kb/sec"
            << "00:00:02";
        QTest::newRow("speed cut, not rounded, to two decimals")
            << qint64(1000) << quint32(12345) << quint32(24690) << "00:00:01"
            << "12.34 kb/sec"
            << "00:00:01";
        QTest::newRow("more than a day shows the time of day only")
            << qint64(25LL * 3600 * 1000) << quint32(90000) << quint32(180000) << "01:00:00"
            << "0.00 kb/sec"
            << "01:00:00";
        QTest::newRow("all of it in: nothing left")
            << qint64(4000) << quint32(1000) << quint32(1000) << "00:00:04"
            << "0.25 kb/sec"
            << "00:00:00";
        QTest::newRow("estimate of minutes")
            << qint64(3000) << quint32(3000) << quint32(363000) << "00:00:03"
            << "1 kb/sec"
            << "00:06:00";
        QTest::newRow("seconds are whole")
            << qint64(1999) << quint32(1999) << quint32(2999) << "00:00:01"
            << "1 kb/sec"
            << "00:00:01";
        QTest::newRow("nothing elapsed gives no texts")
            << qint64(0) << quint32(1000) << quint32(2000) << ""
            << ""
            << "";
        QTest::newRow("unknown size gives no texts")
            << qint64(1000) << quint32(1000) << quint32(0) << ""
            << ""
            << "";
        QTest::newRow("nothing received gives no texts")
            << qint64(1000) << quint32(0) << quint32(2000) << ""
            << ""
            << "";
    }

    void texts()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(quint32, progress);
        QFETCH(quint32, max);
        const TransferTiming t = TransferTiming::compute(elapsedMs, progress, max);
        QTEST(t.elapsedTime, "elapsed");
        QTEST(t.speed, "speed");
        QTEST(t.estimatedTime, "estimated");
    }

    void speedUsesTheUsersDecimalSeparator()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = TransferTiming::speedFigure(12.3456);
        QLocale::setDefault(previous);
        QCOMPARE(text, QStringLiteral("12,34"));
    }
};

WISPLET_TEST_MAIN(TestTransferTiming)
#include "TestTransferTiming.moc"
