// activity.db: rows kept and dropped by age, minutes a day, requests decided once, and a
// folder where the file cannot be made.
#include "FolderFixture.h"
#include "SmallDisk.h"

#include "platform/ActivityLog.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <ctime>

namespace {
const QDateTime monday(QDate(2024, 1, 8), QTime(9, 0));
}

class TestActivityLog : public QObject, public FolderFixture {
    Q_OBJECT

private slots:
    void init() { openFolder(); }
    void cleanup() { closeFolder(); }

    void pruningDropsOldRowsButKeepsOpenRequests()
    {
        ActivityLog log;
        QVERIFY2(log.open(ActivityLog::fileName()), qPrintable(log.lastError()));
        const QDateTime old = monday.addDays(-91);
        QVERIFY(log.pageShown(old, QStringLiteral("main"), QStringLiteral("http://old/"), {}) > 0);
        QVERIFY(log.refusal(old, QStringLiteral("main"), QStringLiteral("http://old/ad"), {},
                            ActivityLog::Frame::Quiet) > 0);
        const qint64 waiting =
            log.addRequest(old, QStringLiteral("main"), QStringLiteral("http://ask/"), {});
        const qint64 decided =
            log.addRequest(old, QStringLiteral("main"), QStringLiteral("http://done/"), {});
        QVERIFY(log.decideRequest(decided, QStringLiteral("refused"), old));
        const QDateTime recent = monday.addDays(-89);
        QVERIFY(log.pageShown(recent, QStringLiteral("main"), QStringLiteral("http://new/"), {}) >
                0);

        QCOMPARE(log.prune(monday, 90), 3);
        QVERIFY(log.day(old.date()).isEmpty());
        QCOMPARE(log.day(recent.date()).size(), 1);
        const auto left = log.requests(false);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, waiting);
    }

    // The record's times are the program's clock's, in the machine's zone, whatever TZ says.
    void timeOnPagesAddsUpPerDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("TZ unset") << QByteArray();
        QTest::newRow("TZ three hours behind") << QByteArray("Etc/GMT+3");
        QTest::newRow("TZ fourteen hours ahead") << QByteArray("Pacific/Kiritimati");
    }

    void timeOnPagesAddsUpPerDay()
    {
        QFETCH(QByteArray, zone);
        if (!zone.isEmpty()) {
            qputenv("TZ", zone);
            tzset();
        }
        const auto restore = qScopeGuard([] {
            qunsetenv("TZ");
            tzset();
        });
        const QDateTime monday(::monday.date(), ::monday.time(), Clock::machineTimeZone());
        ActivityLog log;
        QVERIFY(log.open(ActivityLog::fileName()));
        const qint64 a =
            log.pageShown(monday, QStringLiteral("main"), QStringLiteral("http://a/"), {});
        log.pageLeft(a, monday.addSecs(10 * 60));
        const qint64 b = log.pageShown(monday.addSecs(600), QStringLiteral("popup"),
                                       QStringLiteral("http://b/"), QStringLiteral("B"));
        log.pageLeft(b, monday.addSecs(600 + 5 * 60 + 20));
        const qint64 y = log.pageShown(monday.addDays(-1), QStringLiteral("main"),
                                       QStringLiteral("http://y/"), {});
        log.pageLeft(y, monday.addDays(-1).addSecs(3600));
        // A clock set back gives no negative time.
        const qint64 back = log.pageShown(monday.addDays(-3), QStringLiteral("main"),
                                          QStringLiteral("http://back/"), {});
        log.pageLeft(back, monday.addDays(-3).addSecs(-600));

        QCOMPARE(log.minutesPerDay(monday.date(), 4), (QList<int>{0, 0, 60, 15}));
        const auto rows = log.day(monday.date());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).title, QStringLiteral("B"));
        QCOMPARE(rows.at(1).seconds, 5 * 60 + 20);
        QCOMPARE(rows.at(1).window, QStringLiteral("popup"));
    }

    // Two windows' pages overlap, and a page's time counts from the second its row keeps.
    void timeOnOverlappingPages()
    {
        ActivityLog log;
        QVERIFY(log.open(ActivityLog::fileName()));
        const QDateTime at = monday.addMSecs(900);
        const qint64 main = log.pageShown(at, QStringLiteral("main"), QStringLiteral("http://m/"), {});
        const qint64 popup =
            log.pageShown(at.addSecs(30), QStringLiteral("popup"), QStringLiteral("http://p/"), {});
        // The main window goes on to its next page: the one left and the one shown together.
        const qint64 next = log.pageChanged(main, monday.addSecs(100).addMSecs(100),
                                            QStringLiteral("main"), QStringLiteral("http://n/"));
        QVERIFY(next > popup);
        log.pageLeft(popup, monday.addSecs(40).addMSecs(50));
        const auto rows = log.day(monday.date());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).address, QStringLiteral("http://m/"));
        QCOMPARE(rows.at(0).seconds, 100);
        QCOMPARE(rows.at(1).seconds, 10);
        QCOMPARE(rows.at(2).address, QStringLiteral("http://n/"));
        QCOMPARE(rows.at(2).time, monday.addSecs(100));
    }

    void aRequestIsDecidedOnce()
    {
        ActivityLog log;
        QVERIFY(log.open(ActivityLog::fileName()));
        const qint64 id = log.addRequest(monday, QStringLiteral("main"),
                                         QStringLiteral("http://zoo/"), QStringLiteral("Zoo"));
        QCOMPARE(log.requests(true).size(), 1);
        QVERIFY(log.decideRequest(id, QStringLiteral("allowed site"), monday.addSecs(60)));
        QVERIFY(!log.decideRequest(id, QStringLiteral("refused"), monday.addSecs(120)));
        QVERIFY(!log.decideRequest(id + 1, QStringLiteral("refused"), monday));
        QVERIFY(log.requests(true).isEmpty());
        QCOMPARE(log.request(id)->state, QStringLiteral("allowed site"));
        QCOMPARE(log.request(id)->decided, monday.addSecs(60));
    }

    // On a nearly full disk the record writes nothing, and it writes again once room is made.
    void theRecordStepsAsideOnANearlyFullDisk()
    {
        const QString dir = folder->file(QStringLiteral("small"));
        SmallDisk disk(dir, 8 * 1024);
        if (!disk.ok())
            QSKIP("a full disk needs a tmpfs of its own, which only root can mount");
        ActivityLog log;
        QVERIFY2(log.open(QDir(dir).filePath(ActivityLog::fileName())), qPrintable(log.lastError()));
        const qint64 first =
            log.pageShown(monday, QStringLiteral("main"), QStringLiteral("http://a/"), {});
        QVERIFY(first > 0);

        // Leaves less than the record's minimum free.
        QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 5; ++i)
            QCOMPARE(filler.write(block), block.size());
        filler.close();
        QCOMPARE(log.pageShown(monday.addSecs(60), QStringLiteral("main"),
                               QStringLiteral("http://b/"), {}),
                 0);
        log.pageTitled(first, QStringLiteral("Not kept"));
        QList<ActivityLog::Entry> rows = log.day(monday.date());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().title, QString());

        QVERIFY(filler.remove());
        QVERIFY(log.pageShown(monday.addSecs(120), QStringLiteral("main"),
                              QStringLiteral("http://c/"), {}) > 0);
        rows = log.day(monday.date());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.last().address, QStringLiteral("http://c/"));
    }

    void aFolderInTheWayIsAnError()
    {
        QVERIFY(QDir(folder->path()).mkdir(ActivityLog::fileName()));
        ActivityLog log;
        QVERIFY(!log.open(ActivityLog::fileName()));
        QVERIFY(!log.lastError().isEmpty());
        QCOMPARE(log.pageShown(monday, QStringLiteral("main"), QStringLiteral("http://a/"), {}), 0);
        QVERIFY(log.day(monday.date()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestActivityLog)
#include "TestActivityLog.moc"
