// The enforcement rules on their own: which moments are locked, when time is up, how a grant
// counts and what the extension box shows.
#include "TestFolder.h"

#include "platform/Failure.h"
#include "schedule/ScheduleEnforcement.h"
#include "schedule/WeeklySchedule.h"

#include <QApplication>
#include <QTest>

namespace {
// 2024-01-01 is a Monday.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 1, day), QTime(hour, minute, second));
}
} // namespace

class TestScheduleEnforcement : public QObject {
    Q_OBJECT

private slots:
    void lockedOnlyWhereTheCellSaysDisallowed_data()
    {
        QTest::addColumn<int>("cellDay");
        QTest::addColumn<int>("cellSlot");
        QTest::addColumn<int>("value");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("locked");
        QTest::newRow("Tuesday slot 24 locks Tuesday 00:00") << 2 << 24 << 1 << at(2, 0, 0) << true;
        QTest::newRow("Tuesday slot 24 locks Tuesday 00:59")
            << 2 << 24 << 1 << at(2, 0, 59, 59) << true;
        QTest::newRow("Tuesday slot 24 leaves Monday 23:30 free")
            << 2 << 24 << 1 << at(1, 23, 30) << false;
        QTest::newRow("Tuesday slot 24 leaves Tuesday 01:00 free")
            << 2 << 24 << 1 << at(2, 1, 0) << false;
        QTest::newRow("Saturday slot 24 leaves the night into Sunday free")
            << 6 << 24 << 1 << at(7, 0, 30) << false;
        QTest::newRow("Sunday slot 23 locks Sunday 23:10") << 7 << 23 << 1 << at(7, 23, 10) << true;
        QTest::newRow("Monday slot 7 locks Monday 07:15") << 1 << 7 << 1 << at(1, 7, 15) << true;
        QTest::newRow("Monday slot 7 leaves Monday 06:59 free")
            << 1 << 7 << 1 << at(1, 6, 59, 59) << false;
        QTest::newRow("temporarily allowed counts as allowed")
            << 3 << 15 << 2 << at(3, 15, 0) << false;
        QTest::newRow("a value above 2 counts as allowed") << 3 << 15 << 7 << at(3, 15, 0) << false;
    }
    void lockedOnlyWhereTheCellSaysDisallowed()
    {
        QFETCH(int, cellDay);
        QFETCH(int, cellSlot);
        QFETCH(int, value);
        QFETCH(QDateTime, moment);
        QFETCH(bool, locked);
        WeeklySchedule m;
        m.setSlot(cellDay, cellSlot, quint8(value));
        ScheduleEnforcement e(&m);
        QCOMPARE(e.isLockedAt(moment), locked);
    }

    void noScheduleLocksNothing()
    {
        WeeklySchedule m;
        ScheduleEnforcement e(&m);
        for (int day = 1; day <= 7; ++day)
            for (int hour = 0; hour < 24; ++hour)
                QVERIFY(!e.timeIsUp(at(day, hour, 30)));
    }

    // At 20:50 in a locked hour the parent grants 15 minutes: the grant runs to 21:05, and what
    // follows depends on the hour it ends in.
    void grantEndingInAnAllowedOrADisallowedHour_data()
    {
        QTest::addColumn<bool>("nineLocked");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("timeIsUp");
        QTest::newRow("ends in an allowed hour, during the grant")
            << false << at(1, 20, 59) << false;
        QTest::newRow("ends in an allowed hour, after it") << false << at(1, 21, 6) << false;
        QTest::newRow("ends in a locked hour, during the grant") << true << at(1, 21, 3) << false;
        QTest::newRow("ends in a locked hour, at its very end") << true << at(1, 21, 5) << false;
        QTest::newRow("ends in a locked hour, a second later") << true << at(1, 21, 5, 1) << true;
    }
    void grantEndingInAnAllowedOrADisallowedHour()
    {
        QFETCH(bool, nineLocked);
        QFETCH(QDateTime, moment);
        QFETCH(bool, timeIsUp);
        WeeklySchedule m;
        m.setSlot(1, 20, slotDisallowed);
        m.setSlot(1, 21, nineLocked ? slotDisallowed : slotAllowed);
        ScheduleEnforcement e(&m);
        QVERIFY(e.timeIsUp(at(1, 20, 50)));
        e.setAllowedUntil(ScheduleEnforcement::addMinutes(at(1, 20, 50), 15));
        QCOMPARE(e.allowedUntil(), at(1, 21, 5));
        QCOMPARE(e.timeIsUp(moment), timeIsUp);
    }

    // Monday 10:00 to 10:59 is locked; the warning comes five minutes before time is up.
    void timeUpWithinFiveMinutes_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("allowedUntil"); // invalid: no grant
        QTest::addColumn<QDateTime>("upAt");         // invalid: no warning due
        const QDateTime none;
        QTest::newRow("ten minutes before the lock") << at(1, 9, 50) << none << none;
        QTest::newRow("five minutes and a second before") << at(1, 9, 54, 59) << none << none;
        QTest::newRow("five minutes before") << at(1, 9, 55) << none << at(1, 10, 0);
        QTest::newRow("a minute before") << at(1, 9, 59) << none << at(1, 10, 0);
        QTest::newRow("inside the locked hour: time is up") << at(1, 10, 1) << none << none;
        QTest::newRow("before an allowed hour") << at(1, 10, 57) << none << none;
        QTest::newRow("a grant running out in the lock")
            << at(1, 10, 31) << at(1, 10, 35) << at(1, 10, 35);
        QTest::newRow("a grant with longer to go") << at(1, 10, 20) << at(1, 10, 35) << none;
        QTest::newRow("a grant running out in a free hour")
            << at(1, 10, 58) << at(1, 11, 2) << none;
        QTest::newRow("a grant over before the lock begins")
            << at(1, 9, 56) << at(1, 9, 30) << at(1, 10, 0);
    }
    void timeUpWithinFiveMinutes()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, allowedUntil);
        WeeklySchedule m;
        m.setSlot(1, 10, slotDisallowed);
        ScheduleEnforcement e(&m);
        if (allowedUntil.isValid())
            e.setAllowedUntil(allowedUntil);
        const std::optional<QDateTime> upAt =
            e.timeUpWithin(now, ScheduleEnforcement::warningMinutes);
        QTEST(upAt.value_or(QDateTime()), "upAt");
    }

    void noGrantAtStart()
    {
        ScheduleEnforcement e;
        QCOMPARE(e.allowedUntil(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    }

    void minutesFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("error");
        QTest::newRow("an offered number") << "15" << 15 << "";
        QTest::newRow("a number beyond the list") << "90" << 90 << "";
        QTest::newRow("zero") << "0" << 0 << "";
        QTest::newRow("a negative number") << "-5" << -5 << "";
        QTest::newRow("a word") << "lots" << 0 << "'lots' is not a valid integer value";
        QTest::newRow("a fraction") << "1.5" << 0 << "'1.5' is not a valid integer value";
        QTest::newRow("nothing") << "" << 0 << "'' is not a valid integer value";
        QTest::newRow("too large for a whole number")
            << "99999999999" << 0 << "'99999999999' is not a valid integer value";
    }
    void minutesFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QFETCH(QString, error);
        try {
            QCOMPARE(ScheduleEnforcement::minutesFromText(text), minutes);
            QVERIFY2(error.isEmpty(), "no conversion error");
        } catch (const Failure &f) {
            QCOMPARE(f.message(), error);
        }
    }

    void extensionDisplay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("visible");
        QTest::newRow("running in a locked hour") << at(1, 20, 55) << at(1, 21, 5) << true << true;
        QTest::newRow("over, now in a locked hour")
            << at(1, 21, 30) << at(1, 21, 5) << true << false;
        QTest::newRow("over, ended in a locked hour, now free")
            << at(1, 23, 0) << at(1, 21, 5) << true << false;
        QTest::newRow("now free and it ended in a free hour")
            << at(1, 23, 0) << at(1, 22, 10) << false << false;
        QTest::newRow("no grant, now free") << at(1, 10, 0) << QDateTime() << false << false;
    }
    void extensionDisplay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, until);
        QFETCH(bool, changes);
        QFETCH(bool, visible);
        WeeklySchedule m;
        m.setSlot(1, 20, slotDisallowed);
        m.setSlot(1, 21, slotDisallowed);
        ScheduleEnforcement e(&m);
        if (until.isValid())
            e.setAllowedUntil(until);
        const auto shown = e.extensionDisplay(now);
        QCOMPARE(shown.has_value(), changes);
        if (!shown)
            return;
        QCOMPARE(shown->visible, visible);
        QCOMPARE(shown->text, QStringLiteral("TEMPORARILY ALLOWED TO 21:05"));
    }
};

WISPLET_TEST_MAIN(TestScheduleEnforcement)
#include "TestScheduleEnforcement.moc"
