// The engine's flags that lock safe search on Google's side, and the hosts that take YouTube's
// restricted-mode header. That the engine obeys them is shown on the real engine in
// TestSafeSearchInterceptor.
#include "TestFolder.h"

#include "filter/SafeSearchLock.h"

#include <QTest>

namespace {
const QString ours = QStringLiteral("MAP google.* forcesafesearch.google.com,"
                                    "MAP www.google.* forcesafesearch.google.com");
const QString rulesSwitch = QStringLiteral("--host-resolver-rules=");
} // namespace

class TestSafeSearchLock : public QObject {
    Q_OBJECT

private slots:
    void rulesSendGoogleToItsSafeSearchAddress()
    {
        QCOMPARE(SafeSearchLock::safeSearchHost(), QStringLiteral("forcesafesearch.google.com"));
        QCOMPARE(SafeSearchLock::hostResolverRules(), ours);
    }

    void engineFlags_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("engineSees"); // the arguments, as the engine splits them
        QTest::newRow("no flags") << QString() << QStringList{rulesSwitch + ours};
        QTest::newRow("other flags stay, in their order")
            << QStringLiteral("--disable-gpu  --no-first-run")
            << QStringList{QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                           rulesSwitch + ours};
        QTest::newRow("earlier rules are dropped")
            << QStringLiteral(
                   "--host-resolver-rules=\"MAP allowed.example 10.6.6.6\" --disable-gpu")
            << QStringList{QStringLiteral("--disable-gpu"), rulesSwitch + ours};
        QTest::newRow("rules given twice are both dropped")
            << QStringLiteral("--host-resolver-rules=\"MAP a.example 127.0.0.1\" "
                              "--host-resolver-rules=\"MAP b.example 127.0.0.2\"")
            << QStringList{rulesSwitch + ours};
        QTest::newRow("an exclusion cannot exempt Google")
            << QStringLiteral("\"--host-resolver-rules=EXCLUDE www.google.com, "
                              "exclude google.de,MAP x.example 127.0.0.1\"")
            << QStringList{rulesSwitch + ours};
        QTest::newRow("connection-level host rules are dropped")
            << QStringLiteral("--host-rules=\"MAP www.google.com 10.0.0.1\" --disable-gpu")
            << QStringList{QStringLiteral("--disable-gpu"), rulesSwitch + ours};
        QTest::newRow("one dash counts as two")
            << QStringLiteral("-host-rules=\"MAP * 10.0.0.1\" -disable-gpu "
                              "-host-resolver-rules=\"MAP *.example 10.0.0.2\"")
            << QStringList{QStringLiteral("-disable-gpu"), rulesSwitch + ours};
        QTest::newRow("a proxy is dropped")
            << QStringLiteral("--proxy-server=http://10.0.0.1:3128 --proxy-pac-url=x "
                              "--no-proxy-server --no-first-run")
            << QStringList{QStringLiteral("--no-first-run"), rulesSwitch + ours};
        QTest::newRow("no debugging port")
            << QStringLiteral("--remote-debugging-port=9222 --remote-debugging-pipe "
                              "--remote-allow-origins=* --disable-gpu")
            << QStringList{QStringLiteral("--disable-gpu"), rulesSwitch + ours};
        QTest::newRow("nothing that turns security off or moves the profile")
            << QStringLiteral("--disable-web-security --user-data-dir=/tmp/x "
                              "--ignore-certificate-errors --allow-file-access-from-files "
                              "--disable-site-isolation-trials --single-process")
            << QStringList{rulesSwitch + ours};
        QTest::newRow("a switch that only begins like a kept one is dropped")
            << QStringLiteral("--disable-gpu-sandbox --disable-gpux --v=1")
            << QStringList{QStringLiteral("--v=1"), rulesSwitch + ours};
        QTest::newRow("a quoted argument stays one argument")
            << QStringLiteral("\"--log-level=0\" --lang=\"en GB\"")
            << QStringList{QStringLiteral("--log-level=0"), rulesSwitch + ours};
    }

    void engineFlags()
    {
        QFETCH(QString, flags);
        QFETCH(QStringList, engineSees);
        const QString out = SafeSearchLock::engineFlags(flags);
        QCOMPARE(SafeSearchLock::splitFlags(out), engineSees);
        // Applying them again changes nothing: our rules are not doubled.
        QCOMPARE(SafeSearchLock::splitFlags(SafeSearchLock::engineFlags(out)), engineSees);
    }

    void splitFlagsAsTheEngine_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("blanks around") << QStringLiteral("  -a   -b ")
                                       << QStringList{QStringLiteral("-a"), QStringLiteral("-b")};
        QTest::newRow("quotes in the middle of a word")
            << QStringLiteral("--x=\"a b\"c") << QStringList{QStringLiteral("--x=a bc")};
        QTest::newRow("empty quotes make an empty argument")
            << QStringLiteral("\"\" -a") << QStringList{QString(), QStringLiteral("-a")};
    }

    void splitFlagsAsTheEngine()
    {
        QFETCH(QString, flags);
        QFETCH(QStringList, args);
        QCOMPARE(SafeSearchLock::splitFlags(flags), args);
    }

    void applyToEngineSetsTheVariable()
    {
        const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        SafeSearchLock::applyToEngine();
        const QString after = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
        QCOMPARE(SafeSearchLock::splitFlags(after),
                 (QStringList{QStringLiteral("--disable-gpu"), rulesSwitch + ours}));
    }

    void youTubeHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("youTube");
        QTest::newRow("www") << QStringLiteral("www.youtube.com") << true;
        QTest::newRow("the bare domain") << QStringLiteral("youtube.com") << true;
        QTest::newRow("mobile") << QStringLiteral("m.youtube.com") << true;
        QTest::newRow("any other subdomain") << QStringLiteral("music.youtube.com") << true;
        QTest::newRow("capitals") << QStringLiteral("WWW.YouTube.COM") << true;
        QTest::newRow("the root's dot at the end") << QStringLiteral("www.youtube.com.") << true;
        QTest::newRow("embeds without cookies")
            << QStringLiteral("www.youtube-nocookie.com") << true;
        QTest::newRow("the player's interface")
            << QStringLiteral("youtubei.googleapis.com") << true;
        QTest::newRow("the data interface") << QStringLiteral("youtube.googleapis.com") << true;
        QTest::newRow("a name that ends alike") << QStringLiteral("notyoutube.com") << false;
        QTest::newRow("youtube.com in front of another domain")
            << QStringLiteral("youtube.com.example.org") << false;
        QTest::newRow("Google's search") << QStringLiteral("www.google.com") << false;
        QTest::newRow("another Google interface")
            << QStringLiteral("fonts.googleapis.com") << false;
        QTest::newRow("no host") << QString() << false;
    }

    void youTubeHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, youTube);
        QCOMPARE(SafeSearchLock::isYouTubeHost(host), youTube);
    }
};

WISPLET_TEST_MAIN(TestSafeSearchLock)
#include "TestSafeSearchLock.moc"
