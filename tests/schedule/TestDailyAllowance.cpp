// allowance.dat and the counting of active time: the file's bytes, a damaged file kept aside,
// and which stretches of time count (active, within five minutes of input, the same day).
#include "FolderFixture.h"

#include "platform/DamagedFile.h"
#include "schedule/ActiveTime.h"
#include "schedule/DailyAllowance.h"

#include <QTest>

namespace {
const QDateTime monday(QDate(2024, 1, 8), QTime(9, 0));
}

class TestDailyAllowance : public QObject, public FolderFixture {
    Q_OBJECT

private slots:
    void init() { openFolder(); }
    void cleanup() { closeFolder(); }

    void fileHoldsSevenCountsMondayFirst()
    {
        DailyAllowance a;
        QVERIFY(!a.hasLimit());
        QVERIFY(a.setMinutes(1, 60));
        QVERIFY(a.setMinutes(7, 300));
        QVERIFY(!a.setMinutes(8, 5));
        QVERIFY(!a.setMinutes(2, DailyAllowance::MaxMinutes + 1));
        QString error;
        QVERIFY(a.save(DailyAllowance::fileName(), &error));
        // 60 = 0x003c for Monday, 300 = 0x012c for Sunday, little-endian.
        QCOMPARE(folder->read(DailyAllowance::fileName()), QByteArray::fromHex("3c00"
                                                                               "0000"
                                                                               "0000"
                                                                               "0000"
                                                                               "0000"
                                                                               "0000"
                                                                               "2c01"));
        DailyAllowance b;
        QCOMPARE(b.load(), DailyAllowance::LoadResult::Loaded);
        QCOMPARE(b.minutes(1), 60);
        QCOMPARE(b.minutes(7), 300);
        QCOMPARE(b.minutes(3), 0);
        QVERIFY(b.isUsedUp(monday, 3600));
        QVERIFY(!b.isUsedUp(monday, 3599));
        QVERIFY(!b.isUsedUp(monday.addDays(1), 100000)); // Tuesday: no limit
    }

    void aSaveKeepsWhatAnotherProgramChangedMeanwhile()
    {
        DailyAllowance window;
        window.load();
        // wisplet-admin sets Tuesday while the settings window is open.
        DailyAllowance admin;
        admin.load();
        admin.setMinutes(2, 45);
        QString error;
        QVERIFY(admin.save(DailyAllowance::fileName(), &error));
        window.setMinutes(1, 30);
        QVERIFY(window.save(DailyAllowance::fileName(), &error));
        QCOMPARE(window.minutes(2), 45);
        DailyAllowance after;
        QCOMPARE(after.load(), DailyAllowance::LoadResult::Loaded);
        QCOMPARE((QList<int>{after.minutes(1), after.minutes(2)}), (QList<int>{30, 45}));
        // A file that turned unreadable meanwhile is not overwritten.
        folder->write(DailyAllowance::fileName(), "damaged");
        window.setMinutes(3, 10);
        QVERIFY(!window.save(DailyAllowance::fileName(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(folder->read(DailyAllowance::fileName()), QByteArray("damaged"));
    }

    void aDamagedFileIsKeptAsideAndLimitsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("too short") << QByteArray(13, '\x01');
        QTest::newRow("too long") << QByteArray(15, '\x01');
        QTest::newRow("a count past a day") << QByteArray::fromHex("a105"
                                                                   "000000000000000000000000");
    }
    void aDamagedFileIsKeptAsideAndLimitsNothing()
    {
        QFETCH(QByteArray, bytes);
        folder->write(DailyAllowance::fileName(), bytes);
        DailyAllowance a;
        QCOMPARE(a.load(), DailyAllowance::LoadResult::Damaged);
        QVERIFY(!a.hasLimit());
        QVERIFY(DamagedFile::anyKeptAside(DailyAllowance::fileName()));
        QCOMPARE(folder->read(DailyAllowance::fileName() + QStringLiteral(".bad")), bytes);
    }

    void activeTimeCounts_data()
    {
        QTest::addColumn<int>("inputAfter"); // seconds after the start; -1: none
        QTest::addColumn<int>("tickAfter");  // seconds after the start
        QTest::addColumn<bool>("active");
        QTest::addColumn<qint64>("used");
        QTest::newRow("active with input") << 0 << 120 << true << qint64(120);
        QTest::newRow("no window of the browser active") << 0 << 120 << false << qint64(0);
        QTest::newRow("idle after five minutes") << 0 << 600 << true << qint64(300);
        QTest::newRow("no input at all") << -1 << 120 << true << qint64(0);
        QTest::newRow("clock set back") << 0 << -120 << true << qint64(0);
        QTest::newRow("past midnight starts a new day") << 0 << 15 * 3600 << true << qint64(0);
    }
    void activeTimeCounts()
    {
        QFETCH(int, inputAfter);
        QFETCH(int, tickAfter);
        QFETCH(bool, active);
        QFETCH(qint64, used);
        ActiveTime t;
        t.tick(monday, active);
        if (inputAfter >= 0)
            t.input(monday.addSecs(inputAfter));
        const QDateTime then = monday.addSecs(tickAfter);
        QCOMPARE(t.tick(then, active), used);
        QCOMPARE(t.usedSeconds(then.date()), used);
    }
};

QTEST_GUILESS_MAIN(TestDailyAllowance)
#include "TestDailyAllowance.moc"
