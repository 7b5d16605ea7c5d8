// The activity record on the real engine: what the child saw, what was refused (a page, and a
// frame inside a shown page), what the parent approved and the time granted, read back as
// wisplet-admin activity --json gives it, with the times of a settable clock.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "SettableClock.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "filter/SafeListFile.h"
#include "parent/ParentSiteList.h"
#include "platform/ActivityLog.h"
#include "platform/ui/WebView.h"
#include "schedule/ui/ActivityChart.h"
#include "schedule/ui/ActivityTab.h"
#include "schedule/ui/PageControl.h"
#include "schedule/ui/SettingsDialog.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <memory>

namespace {
// A Monday with every hour allowed until the test locks one.
const QDateTime start(QDate(2024, 1, 8), QTime(9, 0));
constexpr int kLoad = 20000;

QJsonObject adminJson(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(WISPLET_ADMIN),
            QStringList{QStringLiteral("--dir"), dir, QStringLiteral("--json")} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << "wisplet-admin" << args << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject findBy(const QJsonArray &rows, const QString &key, const QString &value)
{
    for (const QJsonValue &v : rows)
        if (v.toObject().value(key).toString() == value)
            return v.toObject();
    return {};
}
} // namespace

class TestActivityInProgram : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;
    std::unique_ptr<ModalDriver> driver;

    QString at(const char *host, const char *path) const
    {
        return server->url(QString::fromLatin1(path), QString::fromLatin1(host));
    }

    // The settings window's Activity tab shows the day; from the refused frame the parent
    // allows its site in one step.
    void checkActivityTab(const QString &refusedFrame)
    {
        program->settingsDialog()->show();
        program->settingsDialog()->tabs()->setCurrentWidget(
            program->settingsDialog()->activityTab());
        ActivityTab *tab = program->settingsDialog()->activityTab();
        QCOMPARE(tab->dayPicker()->date(), start.date());
        QTableWidget *table = tab->dayTable();
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(tab->chart()->minutes().size(), ActivityTab::ChartDays);
        // The page still shown counts once the child leaves it: 5 + 2 minutes so far.
        QCOMPARE(tab->chart()->minutes().last(), 7);
        int refusalRow = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 2)->text() == refusedFrame)
                refusalRow = r;
        QVERIFY(refusalRow >= 0);
        table->selectRow(0);
        QVERIFY(!tab->allowSiteButton()->isEnabled());
        table->selectRow(refusalRow);
        QVERIFY(tab->allowSiteButton()->isEnabled());
#ifdef WISPLET_BUILD_DIR
        program->settingsDialog()->grab().save(
            QStringLiteral(WISPLET_BUILD_DIR "/activity-tab.png"));
        program->settingsDialog()->tabs()->setCurrentIndex(0);
        program->settingsDialog()->grab().save(
            QStringLiteral(WISPLET_BUILD_DIR "/schedule-tab.png"));
        program->settingsDialog()->tabs()->setCurrentWidget(tab);
#endif
        tab->allowSiteButton()->click();
        // Stored as wisplet-admin stores it, in the form the browser compares it in.
        bool listed = false;
        for (int r = 0; r < program->parentSites()->count(); ++r)
            listed = listed ||
                     (program->parentSites()->url(r) == QStringLiteral("http://ads.localhost/") &&
                      program->parentSites()->title(r) == QStringLiteral("ads.localhost"));
        QVERIFY(listed);
        program->settingsDialog()->hide();
    }

private slots:
    void init()
    {
        openProgram();
        clock = std::make_unique<SettableClock>(start);
        driver = std::make_unique<ModalDriver>();
        folder->write(SafeListFile::fileName(), "about:blank\r\nhttp://allowed.localhost\r\n");
    }
    void cleanup()
    {
        closeProgram();
        driver.reset();
        clock.reset();
    }

    void pagesRefusalsApprovalsAndGrantsAreRecorded()
    {
        const QString withFrame = at("allowed.localhost", "/frame");
        const QString frame = at("ads.localhost", "/ad");
        const QString approved = at("zoo.localhost", "/lions");
        server->page("/frame", LoopbackServer::html("Framed", "<iframe src=\"" + frame.toUtf8() +
                                                                  "\"></iframe>"));
        server->page("/ad", LoopbackServer::html("Ad"));
        server->page("/lions", LoopbackServer::html("Lions"));

        startProgram();
        waitForHome();
        // Five minutes on the home page, then a page whose frame is refused.
        clock->advanceSecs(5 * 60);
        mainWindow()->webView()->load(withFrame);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), withFrame, kLoad);
        // The frame is refused quietly: no question.
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->webView()->browserPage()->isLoading(), kLoad);
        QVERIFY(driver->handled().isEmpty());
        // Two minutes later an unknown page, approved for good as a site.
        clock->advanceSecs(2 * 60);
        driver->on(QStringLiteral("fParentPass"), ModalDriver::click(QStringLiteral("btnApprove")));
        driver->on(QStringLiteral("fApproveDlg"),
                   DialogSteps::approveAs("rbAll", QStringLiteral("secret")));
        driver->on(QStringLiteral("dlgGetTitle"), DialogSteps::typeTitle(QStringLiteral("Zoo")));
        mainWindow()->webView()->load(approved);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), approved, kLoad);
        // Its title comes after the address; the time-is-up hold below would stop it coming.
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->browserPage()->title(),
                                  QStringLiteral("Lions"), kLoad);
        // Ten minutes on it, then the hour is locked and the parent grants 15 minutes.
        clock->advanceSecs(10 * 60);
        QByteArray schedule(168, '\0');
        schedule[9 - 1] = 1; // Monday 09:00 to 09:59
        folder->write(QStringLiteral("schedule.dat"), schedule);
        driver->on(QStringLiteral("fTimePass"), DialogSteps::grant(15, QStringLiteral("secret")));
        program->scheduleGuard().checkSchedule();
        QCOMPARE(driver->handled().size(), 4);
        QVERIFY2(driver->unexpected().isEmpty(), qPrintable(driver->unexpected().join(u',')));
        // Closing the program ends the last page's time.
        clock->advanceSecs(60);
        checkActivityTab(frame);
        program.reset();

        const QJsonObject day =
            adminJson(folder->path(), {QStringLiteral("activity"), QStringLiteral("--day"),
                                       QStringLiteral("2024-01-08")});
        QCOMPARE(day.value(QStringLiteral("day")).toString(), QStringLiteral("2024-01-08"));
        const QJsonArray pages = day.value(QStringLiteral("pages")).toArray();
        const QJsonObject home =
            findBy(pages, QStringLiteral("address"), server->url(QStringLiteral("/home")));
        QCOMPARE(home.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:00:00"));
        QCOMPARE(home.value(QStringLiteral("seconds")).toInt(), 5 * 60);
        QCOMPARE(home.value(QStringLiteral("title")).toString(), QStringLiteral("Home"));
        QCOMPARE(home.value(QStringLiteral("window")).toString(), QStringLiteral("main"));
        const QJsonObject framed = findBy(pages, QStringLiteral("address"), withFrame);
        QCOMPARE(framed.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:05:00"));
        QCOMPARE(framed.value(QStringLiteral("seconds")).toInt(), 2 * 60);
        QCOMPARE(framed.value(QStringLiteral("verdict")).toString(), QStringLiteral("shown"));
        const QJsonObject lions = findBy(pages, QStringLiteral("address"), approved);
        QCOMPARE(lions.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:07:00"));
        QCOMPARE(lions.value(QStringLiteral("seconds")).toInt(), 11 * 60);
        QCOMPARE(lions.value(QStringLiteral("title")).toString(), QStringLiteral("Lions"));

        const QJsonArray refusals = day.value(QStringLiteral("refusals")).toArray();
        QCOMPARE(refusals.size(), 1);
        const QJsonObject ad = refusals.first().toObject();
        QCOMPARE(ad.value(QStringLiteral("address")).toString(), frame);
        QCOMPARE(ad.value(QStringLiteral("frame")).toString(), QStringLiteral("quiet"));
        QCOMPARE(ad.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:05:00"));

        const QJsonArray events = day.value(QStringLiteral("events")).toArray();
        const QJsonObject approval =
            findBy(events, QStringLiteral("kind"), QStringLiteral("approval"));
        QCOMPARE(approval.value(QStringLiteral("verdict")).toString(),
                 QStringLiteral("site always"));
        QCOMPARE(approval.value(QStringLiteral("address")).toString(), approved);
        // The site, as "The entire website" keeps it: scheme and host.
        QCOMPARE(approval.value(QStringLiteral("detail")).toString(),
                 QStringLiteral("http://zoo.localhost"));
        QCOMPARE(approval.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:07:00"));
        const QJsonObject timeUp =
            findBy(events, QStringLiteral("kind"), QStringLiteral("time_up"));
        QCOMPARE(timeUp.value(QStringLiteral("verdict")).toString(), QStringLiteral("extended"));
        QCOMPARE(timeUp.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:17:00"));
        const QJsonObject grant =
            findBy(events, QStringLiteral("kind"), QStringLiteral("extension"));
        QCOMPARE(grant.value(QStringLiteral("detail")).toString(),
                 QStringLiteral("15 minutes, until 2024-01-08T09:32:00"));

        const QJsonArray perDay = day.value(QStringLiteral("minutesPerDay")).toArray();
        QCOMPARE(perDay.size(), 14);
        QCOMPARE(perDay.last().toObject().value(QStringLiteral("day")).toString(),
                 QStringLiteral("2024-01-08"));
        QCOMPARE(perDay.last().toObject().value(QStringLiteral("minutes")).toInt(), 18);
        QCOMPARE(perDay.first().toObject().value(QStringLiteral("minutes")).toInt(), 0);
    }

    // "Ask later": refused now and kept; wisplet-admin allows the first request's site and the
    // settings window the second one's page, and the child's next visits open both unasked.
    void requestsWaitForAParent()
    {
        const QString lions = at("zoo.localhost", "/lions");
        const QString tigers = at("cats.localhost", "/tigers");
        server->page("/lions", LoopbackServer::html("Lions"));
        server->page("/tigers", LoopbackServer::html("Tigers"));
        startProgram();
        waitForHome();
        for (const QString &address : {lions, tigers}) {
            driver->on(QStringLiteral("fParentPass"),
                       ModalDriver::click(QStringLiteral("btnAskLater")));
            mainWindow()->webView()->load(address);
            QTRY_VERIFY_WITH_TIMEOUT(driver->pending() == 0, kLoad);
        }
        QTest::qWait(300);
        QCOMPARE(mainWindow()->webView()->currentAddress(), server->url(QStringLiteral("/home")));
        QVERIFY(!server->wasRequested("zoo.localhost", "/lions"));

        const QJsonArray open = adminJson(folder->path(), {QStringLiteral("requests")})
                                    .value(QStringLiteral("requests"))
                                    .toArray();
        QCOMPARE(open.size(), 2);
        const QJsonObject first = findBy(open, QStringLiteral("address"), lions);
        QCOMPARE(first.value(QStringLiteral("state")).toString(), QStringLiteral("open"));
        QCOMPARE(first.value(QStringLiteral("time")).toString(),
                 QStringLiteral("2024-01-08T09:00:00"));
        const QString id = QString::number(first.value(QStringLiteral("id")).toInteger());
        const QJsonObject allowed =
            adminJson(folder->path(), {QStringLiteral("requests"), QStringLiteral("allow"), id});
        // In the engine's form, as wisplet-admin sites add keeps it.
        QCOMPARE(allowed.value(QStringLiteral("added"))
                     .toObject()
                     .value(QStringLiteral("url"))
                     .toString(),
                 QStringLiteral("http://zoo.localhost/"));
        QCOMPARE(allowed.value(QStringLiteral("request"))
                     .toObject()
                     .value(QStringLiteral("state"))
                     .toString(),
                 QStringLiteral("allowed site"));
        // A request is decided once.
        QProcess again;
        again.start(QStringLiteral(WISPLET_ADMIN),
                    {QStringLiteral("--dir"), folder->path(), QStringLiteral("requests"),
                     QStringLiteral("refuse"), id});
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 2);

        // The settings window lists the one still open; "Allow page" keeps the page only.
        program->settingsDialog()->show();
        ActivityTab *tab = program->settingsDialog()->activityTab();
        QCOMPARE(tab->requestTable()->rowCount(), 1);
        QCOMPARE(tab->requestTable()->item(0, 1)->text(), tigers);
        QVERIFY(!tab->requestAllowPageButton()->isEnabled());
        tab->requestTable()->selectRow(0);
        tab->requestAllowPageButton()->click();
        QCOMPARE(tab->requestTable()->rowCount(), 0);
        program->settingsDialog()->hide();
        bool pageListed = false;
        for (int r = 0; r < program->parentSites()->count(); ++r)
            pageListed = pageListed || program->parentSites()->url(r) == tigers;
        QVERIFY(pageListed);

        // The next visits: no question.
        for (const QString &address : {lions, tigers}) {
            mainWindow()->webView()->load(address);
            QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), address, kLoad);
        }
        QVERIFY(server->wasRequested("zoo.localhost", "/lions"));
        QCOMPARE(driver->handled().size(), 2);
        QVERIFY(driver->unexpected().isEmpty());
    }
};

WISPLET_TEST_MAIN(TestActivityInProgram)
#include "TestActivityInProgram.moc"
