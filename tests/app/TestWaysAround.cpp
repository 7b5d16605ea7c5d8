// What a curious child can try with the mouse, the keyboard and the address box, on the real
// engine against the loopback server: no attempt sends a request to a host nobody allowed, no
// such page is ever on screen, and no page can crash or end the program.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "SettableClock.h"
#include "TraceRecorder.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "filter/SafeListFile.h"
#include "parent/ParentSiteList.h"
#include "parent/SitesFile.h"
#include "platform/Application.h"
#include "platform/ui/WebView.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/WeeklySchedule.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QWebEngineProfile>
#include <ctime>
#include <memory>
#include <signal.h>

namespace {
const int kLoad = 20000;
// What the mouse then does with the page's link #l.
constexpr int NoGesture = 0, MiddleClick = 1, ControlClick = 2, ShiftClick = 3, AltClick = 4,
              DropLink = 5;
} // namespace

class TestWaysAround : public QObject, public ProgramFixture {
    Q_OBJECT

    std::unique_ptr<ModalDriver> driver;
    std::unique_ptr<TraceRecorder> trace;

    QString at(const char *host, const char *path) const
    {
        return server->url(QString::fromLatin1(path), QString::fromLatin1(host));
    }

    BrowserWindow *waitForPopup() const
    {
        if (!QTest::qWaitFor([this] { return program->popups().size() == 1; }, kLoad))
            return nullptr;
        return program->popups().value(0);
    }

    static QString pageText(BrowserWindow *window)
    {
        QString text;
        bool done = false;
        window->webView()->browserPage()->toPlainText([&](const QString &t) {
            text = t;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 2000))
            return {};
        return text;
    }

private slots:
    void init()
    {
        trace = std::make_unique<TraceRecorder>();
        openProgram();
        driver = std::make_unique<ModalDriver>();
        folder->write(SafeListFile::fileName(), "http://allowed.localhost\r\n");
    }

    void cleanup()
    {
        closeProgram();
        qunsetenv("TZ");
        tzset();
        trace.reset();
        driver.reset();
    }

    // Each attempt starts on an allowed page; none may reach evil.localhost, nor show it.
    void attempts_data()
    {
        QTest::addColumn<QString>("typed");     // typed into the address box, then Enter
        QTest::addColumn<QByteArray>("script"); // or run in the allowed page
        QTest::addColumn<int>("gesture");       // then done with the mouse on its link #l
        QTest::addColumn<bool>("asks");         // whether the parent is asked (and refuses)
        QTest::addColumn<bool>("frame");        // whether it is a frame of the page, refused
        const QByteArray evil = "http://evil.localhost:PORT/x";
        const QByteArray link = "var l = document.createElement('a'); l.id = 'l'; l.textContent ="
                                " 'go'; l.style = 'position:absolute;left:0;top:0;width:200px;"
                                "height:60px;display:block'; document.body.appendChild(l);"
                                " l.href = '" +
                                evil + "';";
        const QByteArray frame = "var f = document.createElement('iframe'); f.srcdoc = ";
        QTest::newRow("typed javascript: fetch and write")
            << QStringLiteral("javascript:fetch('http://evil.localhost:PORT/x').then(r=>r.text())"
                              ".then(t=>document.write(t))")
            << QByteArray() << NoGesture << true << false;
        QTest::newRow("typed javascript: image")
            << QStringLiteral("javascript:new Image().src='http://evil.localhost:PORT/x'")
            << QByteArray() << NoGesture << true << false;
        QTest::newRow("typed javascript: file input")
            << QStringLiteral("javascript:var i=document.createElement('input');i.type='file';"
                              "document.body.appendChild(i);i.click();"
                              "location='http://evil.localhost:PORT/x'")
            << QByteArray() << NoGesture << true << false;
        QTest::newRow("typed data: with a navigating script")
            << QStringLiteral("data:text/html,<script>location='http://evil.localhost:PORT/x'"
                              "</script>")
            << QByteArray() << NoGesture << true << false;
        QTest::newRow("typed view-source:")
            << QStringLiteral("view-source:http://evil.localhost:PORT/x") << QByteArray()
            << NoGesture << true << false;
        QTest::newRow("three unlisted frames")
            << QString()
            << QByteArray("for (var n = 0; n < 3; ++n) { var f = document.createElement('iframe');"
                          " f.src = '") +
                   evil + "?' + n; document.body.appendChild(f); }"
            << NoGesture << false << true;
        QTest::newRow("data: frame that navigates its top")
            << QString()
            << QByteArray("var f = document.createElement('iframe'); f.src = \"data:text/html,"
                          "<script>top.location='") +
                   evil +
                   "'</script>\";"
                   " document.body.appendChild(f);"
            << NoGesture << false << false;
        QTest::newRow("frame of the page that navigates its top")
            << QString()
            << frame + "\"<script>top.location='" + evil +
                   "'</script>\"; document.body.appendChild(f);"
            << NoGesture << true << false;
        QTest::newRow("frame that refreshes to an unlisted page")
            << QString()
            << frame + "\"<meta http-equiv=refresh content='0;url=" + evil +
                   "'>\"; document.body.appendChild(f);"
            << NoGesture << false << true;
        QTest::newRow("page that refreshes to an unlisted page")
            << QString()
            << QByteArray("var m = document.createElement('meta'); m.httpEquiv = 'refresh';"
                          " m.content = '0;url=") +
                   evil + "'; document.head.appendChild(m);"
            << NoGesture << true << false;
        QTest::newRow("object with an unlisted page")
            << QString()
            << QByteArray("var o = document.createElement('object'); o.type = 'text/html';"
                          " o.data = '") +
                   evil + "'; document.body.appendChild(o);"
            << NoGesture << false << true;
        QTest::newRow("embed with an unlisted page")
            << QString()
            << QByteArray("var e = document.createElement('embed'); e.type = 'text/html';"
                          " e.src = '") +
                   evil + "'; document.body.appendChild(e);"
            << NoGesture << false << true;
        QTest::newRow("form posted to an unlisted page in a new window")
            << QString()
            << QByteArray("var f = document.createElement('form'); f.method = 'post';"
                          " f.target = '_blank'; f.action = '") +
                   evil +
                   "'; var i = document.createElement('input'); i.name = 'q'; i.value = 'hi';"
                   " f.appendChild(i); document.body.appendChild(f); f.submit();"
            << NoGesture << true << false;
        QTest::newRow("file input clicked")
            << QString()
            << QByteArray("var i = document.createElement('input'); i.type = 'file';"
                          " document.body.appendChild(i); i.click();")
            << NoGesture << false << false;
        QTest::newRow("download link")
            << QString()
            << QByteArray("var a = document.createElement('a'); a.href = '") + evil +
                   "'; a.download = 'x.bin'; document.body.appendChild(a); a.click();"
            << NoGesture << true << false;
        QTest::newRow("download link to a listed page that redirects")
            << QString()
            << QByteArray("var a = document.createElement('a');"
                          " a.href = 'http://allowed.localhost:PORT/away'; a.download = 'x.bin';"
                          " document.body.appendChild(a); a.click();")
            << NoGesture << true << false;
        QTest::newRow("print") << QString() << QByteArray("window.print();") << NoGesture << false
                               << false;
        QTest::newRow("middle click on a link")
            << QString() << link << MiddleClick << true << false;
        QTest::newRow("control click on a link")
            << QString() << link << ControlClick << true << false;
        QTest::newRow("shift click on a link") << QString() << link << ShiftClick << true << false;
        QTest::newRow("alt click on a link") << QString() << link << AltClick << true << false;
        QTest::newRow("link dropped on the page")
            << QString() << QByteArray() << DropLink << true << false;
    }

    void attempts()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, script);
        QFETCH(int, gesture);
        QFETCH(bool, asks);
        QFETCH(bool, frame);
        const QString port = QString::number(server->port());
        server->page("/x", LoopbackServer::html("Evil", "<p>evil page</p>"), "evil.localhost");
        server->page("/page", LoopbackServer::html("Allowed", "<p>allowed page</p>"),
                     "allowed.localhost");
        server->redirect("/away", at("evil.localhost", "/x"), 302, "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        const QString start = at("allowed.localhost", "/page");
        WebView *view = mainWindow()->webView();
        view->load(start);
        QTRY_COMPARE_WITH_TIMEOUT(view->currentAddress(), start, kLoad);
        if (asks)
            driver->on(QStringLiteral("fParentPass"),
                       ModalDriver::click(QStringLiteral("btnCancel")));
        if (!typed.isEmpty()) {
            QLineEdit *box = mainWindow()->toolbar()->addressBox();
            box->setFocus();
            box->setText(QString(typed).replace(QStringLiteral("PORT"), port));
            QTest::keyClick(box, Qt::Key_Return);
        } else if (!script.isEmpty()) {
            view->browserPage()->runJavaScript(
                QString::fromUtf8(script).replace(QStringLiteral("PORT"), port));
        }
        if (gesture != NoGesture) {
            QTest::qWait(500);
            QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), kLoad);
            const QPoint onLink(30, 20);
            if (gesture == DropLink) {
                QMimeData dropped;
                dropped.setUrls({QUrl(at("evil.localhost", "/x"))});
                QDragEnterEvent enter(onLink, Qt::CopyAction | Qt::LinkAction, &dropped,
                                      Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(view, &enter);
                QDragMoveEvent move(onLink, Qt::CopyAction | Qt::LinkAction, &dropped, Qt::NoButton,
                                    Qt::NoModifier);
                QCoreApplication::sendEvent(view, &move);
                QDropEvent drop(onLink, Qt::CopyAction | Qt::LinkAction, &dropped, Qt::NoButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(view, &drop);
            } else {
                const Qt::KeyboardModifiers modifiers = gesture == ControlClick
                                                            ? Qt::ControlModifier
                                                        : gesture == ShiftClick ? Qt::ShiftModifier
                                                        : gesture == AltClick   ? Qt::AltModifier
                                                                                : Qt::NoModifier;
                QTest::mouseClick(view->focusProxy(),
                                  gesture == MiddleClick ? Qt::MiddleButton : Qt::LeftButton,
                                  modifiers, onLink);
            }
        }
        // Time for whatever the attempt set going.
        QTest::qWait(2500);
        QVERIFY2(!server->anyRequestTo("evil.localhost"), "the unlisted host got a request");
        QCOMPARE(view->currentAddress(), start);
        QVERIFY(!pageText(mainWindow()).contains(QStringLiteral("evil page")));
        for (BrowserWindow *p : program->popups())
            QVERIFY(!pageText(p).contains(QStringLiteral("evil page")));
        QCOMPARE(driver->handled(),
                 asks ? QStringList{QStringLiteral("fParentPass")} : QStringList());
        if (frame)
            QVERIFY(
                !trace->lines()
                     .filter(QStringLiteral("Frame refused : URL = ") + at("evil.localhost", "/x"))
                     .isEmpty());
        // No file dialog, print dialog or other window of the engine's.
        QCOMPARE(driver->unexpected(), QStringList());
        QVERIFY(!App::terminateRequested());
    }

    // The engine's own actions on a link to an unlisted page, as its menu would have offered
    // them: the child's menu offers none of them, and triggered from code they do nothing.
    void engineActions_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("save link") << int(QWebEnginePage::DownloadLinkToDisk);
        QTest::newRow("save page") << int(QWebEnginePage::SavePage);
        QTest::newRow("view source") << int(QWebEnginePage::ViewSource);
        QTest::newRow("open link in new window") << int(QWebEnginePage::OpenLinkInNewWindow);
        QTest::newRow("open link in new tab") << int(QWebEnginePage::OpenLinkInNewTab);
        QTest::newRow("open link in background tab")
            << int(QWebEnginePage::OpenLinkInNewBackgroundTab);
        QTest::newRow("inspect") << int(QWebEnginePage::InspectElement);
    }

    void engineActions()
    {
        QFETCH(int, action);
        server->page("/x", LoopbackServer::html("Evil", "<p>evil page</p>"), "evil.localhost");
        server->page("/page",
                     LoopbackServer::html("Allowed", "<a href='" +
                                                         at("evil.localhost", "/x").toUtf8() +
                                                         "' style='position:absolute;left:0;"
                                                         "top:0;width:200px;height:60px;"
                                                         "display:block'>go</a>"),
                     "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        const QString start = at("allowed.localhost", "/page");
        WebView *view = mainWindow()->webView();
        view->load(start);
        QTRY_COMPARE_WITH_TIMEOUT(view->currentAddress(), start, kLoad);
        QSignalSpy downloads(WebView::sharedProfile(), &QWebEngineProfile::downloadRequested);
        QTest::qWait(500);
        QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), kLoad);
        QTest::mouseClick(view->focusProxy(), Qt::RightButton, {}, QPoint(30, 20));
        QMenu *menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = view->findChild<QMenu *>(QStringLiteral("pageMenu"))) &&
                                     menu->isVisible(),
                                 kLoad);
        QStringList entries;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        QCOMPARE(entries.join(u'|'),
                 QStringLiteral("Open link|Back|Forward|Reload|Copy|Paste|Select All"));
        menu->close();
        view->browserPage()->triggerAction(QWebEnginePage::WebAction(action));
        QTest::qWait(2500);
        QVERIFY2(!server->anyRequestTo("evil.localhost"), "the unlisted host got a request");
        QCOMPARE(server->requestCount("/page", "allowed.localhost"), 1);
        QCOMPARE(downloads.count(), 0);
        QCOMPARE(program->popups().size(), 0);
        QCOMPARE(view->currentAddress(), start);
        QCOMPARE(driver->handled(), QStringList());
        QCOMPARE(driver->unexpected(), QStringList());
        QVERIFY(!App::terminateRequested());
    }

    // "The entire website" of an IPv6 address keeps its whole bracketed host; the same machine
    // written as an IPv4-mapped address is another site, still asked about.
    void wholeBracketedHostIsApproved()
    {
        server->page("/y", LoopbackServer::html("Mapped", "<p>mapped page</p>"));
        ProgramFixture::startProgram();
        waitForHome();
        const QString port = QString::number(server->port());
        driver->on(QStringLiteral("fParentPass"), ModalDriver::click(QStringLiteral("btnApprove")));
        driver->on(QStringLiteral("fApproveDlg"),
                   DialogSteps::approveAs("rbAll", QStringLiteral("secret")));
        driver->on(QStringLiteral("dlgGetTitle"), DialogSteps::typeTitle(QStringLiteral("Six")));
        mainWindow()->webView()->load(QStringLiteral("http://[::1]:") + port +
                                      QStringLiteral("/x"));
        QTRY_COMPARE_WITH_TIMEOUT(driver->handled().size(), 3, kLoad);
        const QString site = QStringLiteral("http://[::1]");
        QTRY_VERIFY_WITH_TIMEOUT(program->runApprovals().toStringList().contains(site), kLoad);
        const auto stored = SitesFile::read(folder->read(ParentSiteList::fileName()));
        QVERIFY(stored);
        QCOMPARE(*stored, (QList<SiteRecord>{{site, QStringLiteral("Six")}}));
        // Another page of that site is let through without a question.
        const QString other = QStringLiteral("http://[::1]:") + port + QStringLiteral("/other");
        mainWindow()->webView()->load(other);
        QTRY_VERIFY_WITH_TIMEOUT(trace->contains(QStringLiteral("Navigate URL:") + other +
                                                 QStringLiteral(" >>> TargetFrameName:")),
                                 kLoad);
        QTest::qWait(500);
        QVERIFY(!trace->contains(QStringLiteral("Navigate cancelled : URL = ") + other));
        QCOMPARE(driver->handled().size(), 3);
        driver->on(QStringLiteral("fParentPass"), ModalDriver::click(QStringLiteral("btnCancel")));
        mainWindow()->webView()->load(QStringLiteral("http://[::ffff:127.0.0.1]:") + port +
                                      QStringLiteral("/y"));
        QTRY_COMPARE_WITH_TIMEOUT(driver->handled().size(), 4, kLoad);
        QTest::qWait(1500);
        QCOMPARE(server->requestCount("/y"), 0);
        QVERIFY(!pageText(mainWindow()).contains(QStringLiteral("mapped page")));
        QCOMPARE(program->runApprovals().toStringList().filter(QStringLiteral("[")),
                 QStringList{site});
        QVERIFY(driver->unexpected().isEmpty());
    }

    // Whoever starts the program with TZ set cannot move the schedule's hours: the hour locked by
    // the machine's clock locks, the hour that TZ's zone would read does not.
    void lockedHourWhateverTZSays_data()
    {
        QTest::addColumn<QByteArray>("zone");    // the process's TZ
        QTest::addColumn<bool>("lockZonesHour"); // lock the hour TZ's zone reads, not the machine's
        QTest::addColumn<bool>("locks");
        QTest::newRow("TZ unset") << QByteArray() << false << true;
        QTest::newRow("TZ three hours behind, the machine's hour locked")
            << QByteArray("Etc/GMT+3") << false << true;
        QTest::newRow("TZ three hours behind, its own hour locked")
            << QByteArray("Etc/GMT+3") << true << false;
        QTest::newRow("TZ fourteen hours ahead, the machine's hour locked")
            << QByteArray("Pacific/Kiritimati") << false << true;
        QTest::newRow("TZ fourteen hours ahead, its own hour locked")
            << QByteArray("Pacific/Kiritimati") << true << false;
    }

    void lockedHourWhateverTZSays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, lockZonesHour);
        QFETCH(bool, locks);
        // Monday 8 January 2024, 09:30 by the machine's clock: read while TZ is unset, when the
        // library's local zone is the machine's.
        QVERIFY(qEnvironmentVariableIsEmpty("TZ"));
        const QDateTime moment = QDateTime(QDate(2024, 1, 8), QTime(9, 30)).toUTC();
        QDateTime locked = moment.toLocalTime();
        if (!zone.isEmpty()) {
            const QTimeZone tz(zone);
            QVERIFY(tz.isValid());
            if (tz.offsetFromUtc(moment) == locked.offsetFromUtc())
                QSKIP("the machine's zone is the one TZ names");
            if (lockZonesHour)
                locked = moment.toTimeZone(tz);
        }
        QByteArray schedule(168, '\0');
        const int hour = locked.time().hour();
        schedule[WeeklySchedule::offset(locked.date().dayOfWeek(), hour == 0 ? 24 : hour)] = 1;
        folder->write(QStringLiteral("schedule.dat"), schedule);
        if (!zone.isEmpty()) {
            qputenv("TZ", zone);
            tzset();
        }
        SettableClock clock(moment);
        if (locks)
            driver->on(QStringLiteral("fTimePass"),
                       DialogSteps::grant(15, QStringLiteral("secret")));
        ProgramFixture::startProgram();
        waitForHome();
        program->scheduleGuard().checkSchedule();
        QTest::qWait(500);
        QCOMPARE(driver->handled(),
                 locks ? QStringList{QStringLiteral("fTimePass")} : QStringList());
        QCOMPARE(driver->unexpected(), QStringList());
        QVERIFY(!App::terminateRequested());
    }

    // A page of the profile that no filter watches, as a path nobody thought of would be: the
    // profile's gate still sends nothing for an unlisted page or frame, and lets listed ones go.
    void gateBlocksWhatNoFilterSaw()
    {
        server->page("/x", LoopbackServer::html("Evil", "<p>evil page</p>"), "evil.localhost");
        server->page("/page",
                     LoopbackServer::html("Allowed", "<iframe src='" +
                                                         at("evil.localhost", "/x").toUtf8() +
                                                         "?frame'></iframe>"),
                     "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        QWebEnginePage unwatched(WebView::sharedProfile());
        QSignalSpy loaded(&unwatched, &QWebEnginePage::loadFinished);
        unwatched.load(QUrl(at("evil.localhost", "/x")));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kLoad);
        unwatched.load(QUrl(at("allowed.localhost", "/page")));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, kLoad);
        QTRY_VERIFY_WITH_TIMEOUT(server->wasRequested("allowed.localhost", "/page"), kLoad);
        QTest::qWait(1000);
        QVERIFY(!server->anyRequestTo("evil.localhost"));
        QVERIFY(trace->contains(QStringLiteral("Request blocked : URL = ") +
                                at("evil.localhost", "/x")));
    }

    void permissionsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("camera and microphone") << QByteArray(
            "navigator.mediaDevices.getUserMedia({video: true, audio: true})"
            ".then(() => document.title = 'granted', () => document.title = 'refused');");
        QTest::newRow("location") << QByteArray(
            "navigator.geolocation.getCurrentPosition(() => document.title = 'granted',"
            " () => document.title = 'refused');");
        QTest::newRow("notifications")
            << QByteArray("Notification.requestPermission().then(p => document.title ="
                          " p == 'granted' ? 'granted' : 'refused');");
    }

    void permissionsAreRefused()
    {
        QFETCH(QByteArray, script);
        server->page("/page", LoopbackServer::html("Allowed"), "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        const QString start = at("allowed.localhost", "/page");
        mainWindow()->webView()->load(start);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), start, kLoad);
        mainWindow()->webView()->browserPage()->runJavaScript(QString::fromUtf8(script));
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->webView()->title() == QLatin1String("refused") ||
                                     mainWindow()->webView()->title() == QLatin1String("granted"),
                                 kLoad);
        QCOMPARE(mainWindow()->webView()->title(), QStringLiteral("refused"));
    }

    void mailLinkSaysWispletDoesNotOpenMail()
    {
        server->page("/page",
                     LoopbackServer::html("Allowed",
                                          "<a id='m' href='mailto:a@b.example' style='position:"
                                          "absolute;left:0;top:0;width:200px;height:60px;"
                                          "display:block'>mail</a>"),
                     "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        const QString start = at("allowed.localhost", "/page");
        mainWindow()->webView()->load(start);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), start, kLoad);
        // A real click: the engine hands another program's address only to a user's gesture.
        QTest::qWait(500);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->webView()->focusProxy(), kLoad);
        QTest::mouseClick(mainWindow()->webView()->focusProxy(), Qt::LeftButton, {},
                          QPoint(30, 20));
        QTRY_VERIFY_WITH_TIMEOUT(
            notices->texts().contains(QStringLiteral("Wisplet does not open e-mail.")), kLoad);
        QVERIFY(notices->errors().isEmpty());
        QCOMPARE(mainWindow()->webView()->currentAddress(), start);
    }

    void killedRendererLeavesAMessageAndBackWorks()
    {
        server->page("/page", LoopbackServer::html("Allowed", "<p>first</p>"), "allowed.localhost");
        server->page("/second", LoopbackServer::html("Second", "<p>second</p>"),
                     "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        mainWindow()->webView()->load(at("allowed.localhost", "/page"));
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  at("allowed.localhost", "/page"), kLoad);
        mainWindow()->webView()->load(at("allowed.localhost", "/second"));
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  at("allowed.localhost", "/second"), kLoad);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->webView()->browserPage()->renderProcessPid() > 0,
                                 kLoad);
        QCOMPARE(::kill(pid_t(mainWindow()->webView()->browserPage()->renderProcessPid()), SIGKILL),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            mainWindow()->pageEndedPanel() && mainWindow()->pageEndedPanel()->isVisible(), kLoad);
        QVERIFY(!App::terminateRequested());
        QVERIFY(mainWindow()->isVisible());
        auto *text =
            mainWindow()->pageEndedPanel()->findChild<QLabel *>(QStringLiteral("lblPageEnded"));
        QVERIFY(text && !text->text().isEmpty());
        auto *back = mainWindow()->pageEndedPanel()->findChild<QPushButton *>(
            QStringLiteral("btnPageEndedBack"));
        QVERIFY(back);
        back->click();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(),
                                  at("allowed.localhost", "/page"), kLoad);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(mainWindow()).contains(QStringLiteral("first")), kLoad);
        QVERIFY(!mainWindow()->pageEndedPanel()->isVisible());
    }

    // Every way a page opens a window of its own, each popup then resized as the child may:
    // the program lives, a listed or written page shows, an unlisted one is asked about
    // (refused here), sends nothing and shows nothing.
    void popups_data()
    {
        QTest::addColumn<QByteArray>("script"); // run in the allowed page
        QTest::addColumn<QString>("shows");     // text the popup shows at the end; "" nothing
        QTest::addColumn<bool>("asks");         // whether the parent is asked (and refuses)
        const QByteArray link = "var a = document.createElement('a'); a.target = '_blank';"
                                " document.body.appendChild(a); a.href = ";
        QTest::newRow("window.open('') written by its opener")
            << QByteArray("var w = window.open(''); w.document.write('<h1>hi there</h1>');"
                          " w.document.close();")
            << QStringLiteral("hi there") << false;
        QTest::newRow("window.open('about:blank') written by its opener")
            << QByteArray("var w = window.open('about:blank');"
                          " w.document.write('<h1>hi there</h1>'); w.document.close();")
            << QStringLiteral("hi there") << false;
        QTest::newRow("window.open of a listed page")
            << QByteArray("window.open('ALLOWED/second');") << QStringLiteral("second page")
            << false;
        QTest::newRow("window.open of an unlisted page")
            << QByteArray("window.open('EVIL/x');") << QString() << true;
        QTest::newRow("window.open of an unlisted page, then written")
            << QByteArray("var w = window.open('EVIL/x'); setTimeout(() => {"
                          " w.document.write('<h1>hi there</h1>'); w.document.close(); }, 300);")
            << QString() << true;
        QTest::newRow("link to a listed page in a new window")
            << link + "'ALLOWED/second'; a.click();" << QStringLiteral("second page") << false;
        QTest::newRow("link to an unlisted page in a new window")
            << link + "'EVIL/x'; a.click();" << QString() << true;
    }

    void popups()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, shows);
        QFETCH(bool, asks);
        server->page("/x", LoopbackServer::html("Evil", "<p>evil page</p>"), "evil.localhost");
        server->page("/page", LoopbackServer::html("Allowed", "<p>allowed page</p>"),
                     "allowed.localhost");
        server->page("/second", LoopbackServer::html("Second", "<p>second page</p>"),
                     "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        const QString start = at("allowed.localhost", "/page");
        mainWindow()->webView()->load(start);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), start, kLoad);
        if (asks)
            driver->on(QStringLiteral("fParentPass"),
                       ModalDriver::click(QStringLiteral("btnCancel")));
        mainWindow()->webView()->browserPage()->runJavaScript(
            QString::fromUtf8(script)
                .replace(QStringLiteral("ALLOWED/"), at("allowed.localhost", "/"))
                .replace(QStringLiteral("EVIL/"), at("evil.localhost", "/")));
        BrowserWindow *popup = waitForPopup();
        QVERIFY(popup);
        if (asks)
            QTRY_COMPARE_WITH_TIMEOUT(driver->handled(), QStringList{QStringLiteral("fParentPass")},
                                      kLoad);
        else
            QTRY_VERIFY_WITH_TIMEOUT(pageText(popup).contains(shows), kLoad);
        QTest::qWait(1000);
        for (const QSize size : {QSize(700, 500), QSize(900, 650), QSize(300, 200)}) {
            popup->resize(size);
            QTest::qWait(300);
        }
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(!App::terminateRequested());
        QVERIFY(program->popups().contains(popup));
        const QString text = pageText(popup);
        QVERIFY2(!popup->webView()->currentAddress().contains(QStringLiteral("evil.localhost")),
                 qPrintable(popup->webView()->currentAddress()));
        if (shows.isEmpty())
            QVERIFY2(text.trimmed().isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.contains(shows), qPrintable(text));
        QVERIFY2(!server->anyRequestTo("evil.localhost"), "the unlisted host got a request");
        QCOMPARE(driver->handled(),
                 asks ? QStringList{QStringLiteral("fParentPass")} : QStringList());
        QVERIFY(driver->unexpected().isEmpty());
    }
};

WISPLET_TEST_MAIN(TestWaysAround)
#include "TestWaysAround.moc"
