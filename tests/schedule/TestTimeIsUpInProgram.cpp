// Time is up in the whole program on the real engine: while the prompt waits, no page plays,
// moves or shows; unanswered it ends the program; and the child is warned five minutes before.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "SettableClock.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "platform/Application.h"
#include "platform/ui/WebView.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeLeftWarning.h"
#include "schedule/ui/TimeUpDialog.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace {
// 2024-01-01 is a Monday; the schedule locks Monday 10:00 to 10:59.
QDateTime monday(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 1, 1), QTime(hour, minute, second));
}

// One second of a 440 Hz tone: 8 kHz, 8-bit, mono.
QByteArray toneWav()
{
    const int rate = 8000;
    QByteArray samples(rate, Qt::Uninitialized);
    for (int i = 0; i < rate; ++i)
        samples[i] = char(128 + 100 * std::sin(2 * M_PI * 440 * i / rate));
    auto le32 = [](quint32 v) {
        QByteArray b(4, Qt::Uninitialized);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, Qt::Uninitialized);
        qToLittleEndian(v, b.data());
        return b;
    };
    return "RIFF" + le32(36 + rate) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
           le32(rate) + le16(1) + le16(8) + "data" + le32(rate) + samples;
}

// A page that plays a tone and tells the server of every step of its script.
const QByteArray playingPage = LoopbackServer::html(
    "Home", "<audio id=\"tone\" src=\"/tone.wav\" autoplay loop></audio>"
            "<script>let n = 0; setInterval(() => fetch('/tick?' + (++n)), 100);</script>");
} // namespace

class TestTimeIsUpInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;

    int ticks() const
    {
        int n = 0;
        for (const auto &r : server->requests())
            n += r.path.startsWith("/tick?") ? 1 : 0;
        return n;
    }

    // The program runs its page, whose script is stepping.
    void startPlaying()
    {
        startProgram();
        waitForHome();
        QTRY_VERIFY_WITH_TIMEOUT(ticks() >= 3, 20000);
    }

    QWidget *pageCover() const
    {
        return mainWindow()->findChild<QWidget *>(QStringLiteral("pnlPageCover"));
    }

private slots:
    void init()
    {
        openProgram();
        server->page("/home", playingPage);
        LoopbackServer::Reply tone;
        tone.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/wav")));
        tone.body = toneWav();
        server->route("/tone.wav", tone);
        server->route("/tick", LoopbackServer::textReply("ok"));
        clock = std::make_unique<SettableClock>(monday(9, 50));
        QByteArray schedule(168, '\0');
        schedule[10 - 1] = 1; // Monday slot 10
        folder->write(QStringLiteral("schedule.dat"), schedule);
    }
    void cleanup()
    {
        closeProgram();
        clock.reset();
    }

    void thePromptHoldsEveryPageUntilTimeIsGranted()
    {
        startPlaying();
        // A popup plays the page too.
        auto *popup = static_cast<BrowserWindow *>(mainWindow()->newPopup(false));
        popup->showPopup();
        popup->webView()->load(server->url(QStringLiteral("/home")));
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount("/home"), 2, 20000);
        bool popupMuted = false;
        bool popupCovered = false;
        bool muted = false;
        bool viewHidden = false;
        bool covered = false;
        int stepsWhileWaiting = -1;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *prompt) {
            muted = mainWindow()->webView()->page()->isAudioMuted();
            viewHidden = !mainWindow()->webView()->isVisible();
            covered = pageCover() && pageCover()->isVisible();
            popupMuted = popup->webView()->page()->isAudioMuted();
            auto *popupCover = popup->findChild<QWidget *>(QStringLiteral("pnlPageCover"));
            popupCovered = popupCover && popupCover->isVisible() && !popup->webView()->isVisible();
            QTest::qWait(300); // what was already on its way arrives
            const int before = ticks();
            // Long enough for a hidden but running page's throttled timer to step once or more.
            QTest::qWait(2000);
            stepsWhileWaiting = ticks() - before;
            DialogSteps::grant(15, QStringLiteral("secret"))(prompt);
        });
        clock->set(monday(10, 5));
        program->scheduleGuard().checkSchedule();
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fTimePass")});
        QVERIFY(muted);
        QVERIFY(viewHidden);
        QVERIFY(covered);
        QVERIFY(popupMuted);
        QVERIFY(popupCovered);
        QCOMPARE(stepsWhileWaiting, 0);

        // The grant brings the page back, sound and script.
        QVERIFY(!mainWindow()->webView()->page()->isAudioMuted());
        QVERIFY(mainWindow()->webView()->isVisible());
        QVERIFY(!pageCover());
        QVERIFY(!popup->webView()->page()->isAudioMuted());
        QVERIFY(popup->webView()->isVisible());
        const int afterGrant = ticks();
        QTRY_VERIFY_WITH_TIMEOUT(ticks() >= afterGrant + 3, 20000);
        QVERIFY(!App::terminateRequested());
    }

    void anUnansweredPromptEndsTheProgram()
    {
        startPlaying();
        bool openBeforeTheLimit = false;
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), [&](QWidget *prompt) {
            clock->advanceSecs(TimeUpDialog::unansweredLimitSecs - 5);
            QTest::qWait(1500); // the prompt looks at the clock each second
            openBeforeTheLimit = prompt->isVisible() && !App::terminateRequested();
            clock->advanceSecs(6);
        });
        clock->set(monday(10, 5));
        program->scheduleGuard().checkSchedule();
        QVERIFY(openBeforeTheLimit);
        QVERIFY(App::terminateRequested());
        QVERIFY(!program->timeUpDialog()->isVisible());
        // The program ends with the page still held.
        QVERIFY(mainWindow()->webView()->page()->isAudioMuted());
        QVERIFY(pageCover() && pageCover()->isVisible());
    }

    void fiveMinutesLeftIsToldOnceBeforeTheLockAndBeforeAGrantRunsOut()
    {
        startPlaying();
        TimeLeftWarning &warning = program->timeLeftWarning();
        warning.check();
        QCOMPARE(warning.timesShown(), 0);

        // The warning looks by itself (every 15 seconds; here sooner).
        warning.timer()->setInterval(50);
        clock->set(monday(9, 55, 10));
        QTRY_COMPARE_WITH_TIMEOUT(warning.timesShown(), 1, 5000);
        warning.timer()->stop();
        QCOMPARE(warning.labels().size(), 1);
        QLabel *label = warning.labels().first();
        QCOMPARE(label->text(), QStringLiteral("5 minutes left."));
        QCOMPARE(label->window(), static_cast<QWidget *>(mainWindow()));
        QVERIFY(label->isVisible());
        // In the toolbar area, above the page, and nothing modal.
        QVERIFY(label->geometry().bottom() < mainWindow()->webView()->geometry().top());
        QVERIFY(!QApplication::activeModalWidget());
        // It stays at the toolbar's right end when the window changes size.
        const int gapToTheRight = mainWindow()->width() - label->geometry().right();
        mainWindow()->resize(mainWindow()->width() - 120, mainWindow()->height());
        QTRY_COMPARE(mainWindow()->width() - label->geometry().right(), gapToTheRight);

        // Later looks before the lock tell nothing new, nor does the schedule check.
        clock->set(monday(9, 57));
        warning.check();
        program->scheduleGuard().checkSchedule();
        clock->set(monday(9, 59, 30));
        warning.check();
        QCOMPARE(warning.timesShown(), 1);

        // Time is up: the parent grants 15 minutes, and the warning goes.
        ModalDriver driver;
        driver.on(QStringLiteral("fTimePass"), DialogSteps::grant(15, QStringLiteral("secret")));
        clock->set(monday(10, 0, 20));
        program->scheduleGuard().checkSchedule();
        QCOMPARE(driver.handled(), QStringList{QStringLiteral("fTimePass")});
        warning.check();
        QVERIFY(warning.labels().isEmpty());

        // Five minutes before the grant runs out, once.
        clock->set(monday(10, 10));
        warning.check();
        QCOMPARE(warning.timesShown(), 1);
        clock->set(monday(10, 11));
        warning.check();
        QCOMPARE(warning.timesShown(), 2);
        QCOMPARE(warning.labels().size(), 1);
        clock->set(monday(10, 13));
        warning.check();
        QCOMPARE(warning.timesShown(), 2);
        QVERIFY(driver.unexpected().isEmpty());
    }
};

WISPLET_TEST_MAIN(TestTimeIsUpInProgram)
#include "TestTimeIsUpInProgram.moc"
