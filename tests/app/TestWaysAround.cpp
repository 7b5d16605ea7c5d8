// What a curious child can try with the mouse, the keyboard and the address box, on the real
// engine against the loopback server: no attempt sends a request to a host nobody allowed, no
// such page is ever on screen, and no page can crash or end the program.
#include "DialogSteps.h"
#include "ModalDriver.h"
#include "ProgramFixture.h"
#include "TraceRecorder.h"

#include "app/ui/BrowserWindow.h"
#include "app/ui/Program.h"
#include "app/ui/Toolbar.h"
#include "filter/SafeListFile.h"
#include "platform/Application.h"
#include "platform/ui/WebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <memory>
#include <signal.h>

namespace {
const int kLoad = 20000;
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
        trace.reset();
        driver.reset();
    }

    // Each attempt starts on an allowed page; none may reach evil.localhost, nor show it.
    void attempts_data()
    {
        QTest::addColumn<QString>("typed");     // typed into the address box, then Enter
        QTest::addColumn<QByteArray>("script"); // or run in the allowed page
        const QByteArray evil = "http://evil.localhost:PORT/x";
        QTest::newRow("typed javascript: fetch and write")
            << QStringLiteral("javascript:fetch('http://evil.localhost:PORT/x').then(r=>r.text())"
                              ".then(t=>document.write(t))")
            << QByteArray();
        QTest::newRow("typed javascript: image")
            << QStringLiteral("javascript:new Image().src='http://evil.localhost:PORT/x'")
            << QByteArray();
        QTest::newRow("typed javascript: file input")
            << QStringLiteral("javascript:var i=document.createElement('input');i.type='file';"
                              "document.body.appendChild(i);i.click();"
                              "location='http://evil.localhost:PORT/x'")
            << QByteArray();
        QTest::newRow("typed data: with a navigating script")
            << QStringLiteral("data:text/html,<script>location='http://evil.localhost:PORT/x'"
                              "</script>")
            << QByteArray();
        QTest::newRow("typed view-source:")
            << QStringLiteral("view-source:http://evil.localhost:PORT/x") << QByteArray();
        QTest::newRow("three unlisted frames")
            << QString()
            << QByteArray("for (var n = 0; n < 3; ++n) { var f = document.createElement('iframe');"
                          " f.src = '") +
                   evil + "?' + n; document.body.appendChild(f); }";
        QTest::newRow("data: frame that navigates its top")
            << QString()
            << QByteArray("var f = document.createElement('iframe'); f.src = \"data:text/html,"
                          "<script>top.location='") +
                   evil +
                   "'</script>\";"
                   " document.body.appendChild(f);";
        QTest::newRow("file input clicked")
            << QString()
            << QByteArray("var i = document.createElement('input'); i.type = 'file';"
                          " document.body.appendChild(i); i.click();");
        QTest::newRow("download link")
            << QString()
            << QByteArray("var a = document.createElement('a'); a.href = '") + evil +
                   "'; a.download = 'x.bin'; document.body.appendChild(a); a.click();";
    }

    void attempts()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, script);
        const QString port = QString::number(server->port());
        server->page("/x", LoopbackServer::html("Evil", "<p>evil page</p>"), "evil.localhost");
        server->page("/page", LoopbackServer::html("Allowed", "<p>allowed page</p>"),
                     "allowed.localhost");
        ProgramFixture::startProgram();
        waitForHome();
        const QString start = at("allowed.localhost", "/page");
        mainWindow()->webView()->load(start);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->webView()->currentAddress(), start, kLoad);
        // A question would be a fault here: it is answered "no" and reported.
        driver->on(QStringLiteral("fParentPass"), ModalDriver::click(QStringLiteral("btnCancel")));
        if (!typed.isEmpty()) {
            QLineEdit *box = mainWindow()->toolbar()->addressBox();
            box->setFocus();
            box->setText(QString(typed).replace(QStringLiteral("PORT"), port));
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            mainWindow()->webView()->browserPage()->runJavaScript(
                QString::fromUtf8(script).replace(QStringLiteral("PORT"), port));
        }
        // Time for whatever the attempt set going.
        QTest::qWait(2500);
        QVERIFY2(!server->anyRequestTo("evil.localhost"), "the unlisted host got a request");
        QCOMPARE(mainWindow()->webView()->currentAddress(), start);
        QVERIFY(!pageText(mainWindow()).contains(QStringLiteral("evil page")));
        for (BrowserWindow *p : program->popups())
            QVERIFY(!pageText(p).contains(QStringLiteral("evil page")));
        // Typed text that is no web address becomes a search, which may be asked about (and is
        // refused here); a script's attempts ask nothing, or only for the page a link goes to.
        if (typed.isEmpty() && !script.contains("a.download"))
            QCOMPARE(driver->handled(), QStringList());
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

    void popupWrittenByItsOpenerShowsTheText()
    {
        server->page("/opener",
                     LoopbackServer::html("Opener", "<p>opener</p><script>var w = window.open('');"
                                                    "w.document.write('<h1>hi there</h1>');"
                                                    "w.document.close();</script>"));
        ProgramFixture::startProgram();
        waitForHome();
        mainWindow()->webView()->load(at("allowed.localhost", "/opener"));
        BrowserWindow *popup = waitForPopup();
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(popup).contains(QStringLiteral("hi there")), kLoad);
        // The popup window takes its size, as the child may resize it.
        popup->resize(700, 500);
        QTest::qWait(1000);
        QVERIFY(pageText(popup).contains(QStringLiteral("hi there")));
        QVERIFY(driver->unexpected().isEmpty());
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(!App::terminateRequested());
    }
};

WISPLET_TEST_MAIN(TestWaysAround)
#include "TestWaysAround.moc"
