// Safe search that holds without the address's parameter, on the real engine: the engine is
// started with the program's flags, whose rules send Google's search hosts to the SafeSearch
// address (here the loopback server in its place), and every request to YouTube (here hosts
// the test maps to the loopback server) carries the restricted-mode header.
#include "ModalDriver.h"
#include "ProgramFixture.h"

#include "app/ui/BrowserWindow.h"
#include "filter/SafeListFile.h"
#include "filter/SafeSearchLock.h"
#include "platform/ui/WebView.h"

#include <QTest>
#include <memory>

namespace {

const int kLoad = 20000;

// The first request the server logged for the host and a path beginning so.
const LoopbackServer::Request *findRequest(const LoopbackServer &server, const QByteArray &host,
                                           const QByteArray &path)
{
    for (const LoopbackServer::Request &r : server.requests())
        if (r.host == host && r.path.startsWith(path))
            return &r;
    return nullptr;
}

} // namespace

class TestSafeSearchInterceptor : public QObject, public ProgramFixture {
    Q_OBJECT

    // Every address here is on the safe list: a question would be a fault, and is cancelled.
    std::unique_ptr<ModalDriver> driver;

    void load(const QString &host, const QString &path)
    {
        mainWindow()->webView()->load(server->url(path, host));
    }

private slots:
    void initTestCase()
    {
        // YouTube's hosts are the loopback server here, by the test's own rule after ours.
        SafeSearchLock::addResolverRuleForTests(QStringLiteral("MAP *.youtube.com 127.0.0.1"));
        SafeSearchLock::setSafeSearchHostForTests(QStringLiteral("127.0.0.1"));
        SafeSearchLock::applyToEngine();
    }

    void init()
    {
        openProgram();
        driver = std::make_unique<ModalDriver>();
        folder->write(SafeListFile::fileName(),
                      "about:blank\r\nhttp://www.youtube.com\r\nhttp://google.com\r\n"
                      "http://www.google.com\r\nhttp://www.google.co.uk\r\n"
                      "http://www.google.de\r\nhttp://www.google.fr.\r\n");
        startProgram();
        waitForHome();
    }

    void cleanup()
    {
        QVERIFY2(driver->unexpected().isEmpty(), qPrintable(driver->unexpected().join(u' ')));
        closeProgram();
        driver.reset();
    }

    void googleSearchHostsGoToTheSafeSearchAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("www.google.com") << QStringLiteral("www.google.com");
        QTest::newRow("the bare domain") << QStringLiteral("google.com");
        QTest::newRow("a country's domain") << QStringLiteral("www.google.co.uk");
        QTest::newRow("capitals") << QStringLiteral("WWW.Google.DE");
        QTest::newRow("the root's dot at the end") << QStringLiteral("www.google.fr.");
    }

    void googleSearchHostsGoToTheSafeSearchAddress()
    {
        QFETCH(QString, host);
        server->page("/search", LoopbackServer::html("Results"));
        load(host, QStringLiteral("/search?q=cats"));
        // The engine asks no name server for it: it connects to the SafeSearch address, and
        // the request still names Google's host, as forcesafesearch.google.com expects.
        const QByteArray expectedHost = host.toLower().toLatin1();
        QTRY_VERIFY_WITH_TIMEOUT(findRequest(*server, expectedHost, "/search?q=cats"), kLoad);
        QVERIFY(!server->anyRequestTo("forcesafesearch.google.com"));
    }

    void youTubeAsksForRestrictedMode()
    {
        const QByteArray thumb =
            server->url(QStringLiteral("/thumb.png"), QStringLiteral("i.youtube.com")).toLatin1();
        const QByteArray counter = server->url(QStringLiteral("/counter.png")).toLatin1();
        server->page("/watch", LoopbackServer::html("Video", "<img src='" + thumb + "'><img src='" +
                                                                 counter + "'>"));
        load(QStringLiteral("www.youtube.com"), QStringLiteral("/watch"));
        QTRY_VERIFY_WITH_TIMEOUT(findRequest(*server, "i.youtube.com", "/thumb.png"), kLoad);
        QTRY_VERIFY_WITH_TIMEOUT(findRequest(*server, "127.0.0.1", "/counter.png"), kLoad);
        auto restriction = [this](const QByteArray &host, const QByteArray &path) {
            const LoopbackServer::Request *r = findRequest(*server, host, path);
            return r ? r->header("YouTube-Restrict") : QByteArray("<not requested>");
        };
        // The page and what it loads from YouTube carry the header; the rest of the web not.
        QCOMPARE(restriction("www.youtube.com", "/watch"), QByteArray("Strict"));
        QCOMPARE(restriction("i.youtube.com", "/thumb.png"), QByteArray("Strict"));
        QCOMPARE(restriction("127.0.0.1", "/counter.png"), QByteArray());
        QCOMPARE(restriction("127.0.0.1", "/home"), QByteArray());
    }
};

WISPLET_TEST_MAIN(TestSafeSearchInterceptor)
#include "TestSafeSearchInterceptor.moc"
