// The daily allowance in the whole program on the real engine: ten minutes of a day used while
// the child works in the browser bring the time-is-up prompt; ten idle minutes do not (the
// time stops five minutes after the last input). The clock is the program's settable one.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "SettableClock.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "platform/ActivityLog.h"
#include "schedule/DailyAllowance.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace {
// A Monday; the allowance gives Mondays 10 minutes, every hour is allowed.
const QDateTime start(QDate(2024, 1, 8), QTime(9, 0));
} // namespace

class TestAllowanceInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;

private slots:
    void init()
    {
        openProgram();
        clock = std::make_unique<SettableClock>(start);
        DailyAllowance allowance;
        QVERIFY(allowance.setMinutes(1, 10));
        QString error;
        QVERIFY2(allowance.save(folder->file(DailyAllowance::fileName()), &error),
                 qPrintable(error));
    }
    void cleanup()
    {
        closeProgram();
        clock.reset();
    }

    void tenActiveMinutesBringThePrompt_data()
    {
        QTest::addColumn<bool>("typing"); // a key each minute; else one at the start only
        QTest::addColumn<int>("usedMinutes");
        QTest::newRow("ten active minutes") << true << 10;
        QTest::newRow("ten idle minutes") << false << 5;
    }
    void tenActiveMinutesBringThePrompt()
    {
        QFETCH(bool, typing);
        QFETCH(int, usedMinutes);
        ModalDriver driver;
        startProgram();
        waitForHome();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(mainWindow()));
        ScheduleGuard &guard = program->scheduleGuard();
        for (int minute = 1; minute <= 10; ++minute) {
            if (typing || minute == 1)
                QTest::keyClick(mainWindow(), Qt::Key_Shift);
            clock->advanceSecs(60);
            if (minute == 10 && typing)
                driver.on(QStringLiteral("fTimePass"),
                          DialogSteps::grant(15, QStringLiteral("secret")));
            guard.checkSchedule();
            if (minute < 10)
                QVERIFY2(driver.handled().isEmpty(), qPrintable(QString::number(minute)));
        }
        QCOMPARE(guard.usedSeconds(), qint64(usedMinutes) * 60);
        QCOMPARE(driver.handled(),
                 typing ? QStringList{QStringLiteral("fTimePass")} : QStringList());
        QVERIFY(driver.unexpected().isEmpty());
        if (!typing)
            return;
        // The grant's rule: quiet for its 15 minutes, the prompt again after them.
        QCOMPARE(guard.allowedUntil(), start.addSecs(25 * 60));
        for (int minute = 1; minute <= 15; ++minute) {
            QTest::keyClick(mainWindow(), Qt::Key_Shift);
            clock->advanceSecs(60);
            guard.checkSchedule();
        }
        QCOMPARE(driver.handled().size(), 1);
        driver.on(QStringLiteral("fTimePass"), ModalDriver::click(QStringLiteral("bbtnCancel")));
        clock->advanceSecs(30);
        guard.checkSchedule();
        QCOMPARE(driver.handled().size(), 2);
        // The record tells why time was up, and keeps the day's count for the next start.
        const auto events = ActivityLog::current()->events(start.date());
        int allowanceEnds = 0;
        for (const ActivityLog::Event &e : events)
            allowanceEnds +=
                e.kind == QLatin1String("time_up") && e.detail == QLatin1String("allowance");
        QCOMPARE(allowanceEnds, 2);
        QCOMPARE(ActivityLog::current()->activeSeconds(start.date()), guard.usedSeconds());
        QVERIFY(guard.usedSeconds() >= 10 * 60);
    }
};

WISPLET_TEST_MAIN(TestAllowanceInProgram)
#include "TestAllowanceInProgram.moc"
