// The schedule check in the whole program on the real engine: the main window's activation runs
// it, so a locked hour shows the prompt at once, without waiting for the timer.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "SettableClock.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "platform/Application.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Monday 10:20; the schedule locks Monday 10:00 to 10:59.
const QDateTime lockedMoment(QDate(2024, 1, 1), QTime(10, 20));
} // namespace

class TestSettingsDialogInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;

private slots:
    void init()
    {
        openProgram();
        clock = std::make_unique<SettableClock>(lockedMoment);
        QByteArray schedule(168, '\0');
        schedule[10 - 1] = 1; // Monday slot 10
        folder->write(QStringLiteral("schedule.dat"), schedule);
    }
    void cleanup()
    {
        closeProgram();
        clock.reset();
    }

    void lockedHourAtStartUpShowsThePromptAndExitEndsTheProgram()
    {
        bool otherWindowOpen = false;
        bool timerStopped = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *m) {
            otherWindowOpen = mainWindow()->isVisible();
            timerStopped = !program->scheduleGuard().timer()->isActive();
            ModalDriver::click(QStringLiteral("bbtnCancel"))(m);
        });
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(App::terminateRequested(), 20000);
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fTimePass")});
        QVERIFY(otherWindowOpen);
        QVERIFY(timerStopped);
        QVERIFY(!program->scheduleGuard().timer()->isActive());
        // Nothing goes home once the program is ending.
        QTest::qWait(200);
        QVERIFY(!server->wasRequested("127.0.0.1", "/home"));
    }

    void grantedTimeLetsTheBrowserGoOn()
    {
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), DialogSteps::grant(30, QStringLiteral("secret")));
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(driver.handled(), QStringList{QStringLiteral("fTimePass")},
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(server->wasRequested("127.0.0.1", "/home"), 20000);
        QVERIFY(!App::terminateRequested());
        QCOMPARE(program->scheduleGuard().enforcement().allowedUntil(),
                 lockedMoment.addSecs(30 * 60));
        QVERIFY(program->scheduleGuard().timer()->isActive());
        // A later activation during the grant asks nothing.
        clock->advanceSecs(10 * 60);
        mainWindow()->handleActivation();
        QCOMPARE(driver.handled().size(), 1);
        QVERIFY(driver.unexpected().isEmpty());
    }
};

WISPLET_TEST_MAIN(TestSettingsDialogInProgram)
#include "TestSettingsDialogInProgram.moc"
