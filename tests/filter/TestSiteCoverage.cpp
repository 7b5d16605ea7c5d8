// urlStartsWith: when an entry of either list, or an approved address, covers an address.
#include "TestFolder.h"

#include "filter/SiteCoverage.h"

#include <QTest>

class TestSiteCoverage : public QObject {
    Q_OBJECT

    static void row(const char *name, const char *entry, const char *address, bool covered)
    {
        QTest::newRow(name) << QString::fromUtf8(entry) << QString::fromUtf8(address) << covered;
    }

private slots:
    void urlStartsWith_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("covered");

        // Bracketed hosts are whole; an entry without a valid host covers nothing.
        row("bracketed site covers its pages", "http://[::1]:8080", "http://[::1]:8080/x", true);
        row("bracketed site without a port covers its pages on any port", "http://[::1]",
            "http://[::1]:8080/x", true);
        row("bracketed site without a port covers its bare pages", "http://[::1]", "http://[::1]/x",
            true);
        row("bracketed site is not another IPv6 address", "http://[::1]:8080",
            "http://[::2]:8080/x", false);
        row("bracketed site is not IPv4 written as IPv6", "http://[::1]:8080",
            "http://[::ffff:127.0.0.1]:8080/", false);
        row("a cut bracket covers nothing", "http://[", "http://[::1]:8080/", false);
        row("a cut bracket covers no IPv4 site", "http://[", "http://[::ffff:10.0.0.1]/", false);
        row("an empty host covers nothing", "http://", "http:///x", false);
        row("an empty host with a path covers nothing", "http:///games", "http:///games/x", false);
        row("a host with a blank covers nothing", "http://kids example/", "http://kids example/",
            false);
        row("a host with a bracket inside covers nothing", "http://a[b]/", "http://a[b]/x", false);

        // The prefix test as it always was.
        row("site entry covers its pages", "http://kids.example", "http://kids.example/games/x",
            true);
        row("site entry covers the bare site", "http://kids.example", "http://kids.example/", true);
        row("letter case of the address ignored", "http://kids.example/games",
            "HTTP://KIDS.EXAMPLE/GAMES/x", true);
        row("letter case of the entry ignored", "HTTP://Kids.Example/Games",
            "http://kids.example/games/", true);
        row("blanks and control characters around the entry", " \t http://kids.example/a \r\n",
            "http://kids.example/a/b", true);
        row("blanks around the address", "http://kids.example/a", "  http://kids.example/a\t",
            true);
        row("path entry covers a longer path", "http://kids.example/games",
            "http://kids.example/gamesroom", true);
        row("path entry does not cover another path", "http://kids.example/games",
            "http://kids.example/gam", false);
        row("page entry covers its parameters", "http://kids.example/search?q=cat",
            "http://kids.example/search?q=cats&p=2", true);
        row("parameters differ", "http://kids.example/search?q=cat",
            "http://kids.example/search?q=dog", false);
        row("backslashes of an entry read as slashes", "http:\\\\kids.example\\games",
            "http://kids.example/games/x", true);
        row("non-ASCII host entry covers its punycode form", "http://bücher.example",
            "http://xn--bcher-kva.example/buch", true);
        row("bookmark of an entry is not compared", "http://kids.example/page#top",
            "http://kids.example/page#end", true);
        row("other protocol", "http://kids.example", "ftp://kids.example/", false);
        row("no www in the address", "http://www.kids.example", "http://kids.example/", false);
        row("www only in the address", "http://kids.example", "http://www.kids.example/", false);

        // Fault 1: look-alike hosts, user information and ports.
        row("longer host that begins with the entry's host", "http://kids.example",
            "http://kids.example.evil.net/", false);
        row("host glued to another name", "http://kids.example", "http://kids.examplex.net/",
            false);
        row("entry's host as user information", "http://kids.example",
            "http://kids.example@evil.net/", false);
        row("entry's host as user and password", "http://kids.example",
            "http://kids.example:x@evil.net/", false);
        row("entry's host in the path", "http://kids.example", "http://evil.net/kids.example",
            false);
        row("entry's host in the parameters", "http://kids.example",
            "http://evil.net/?http://kids.example", false);
        row("backslash turns the host into the path", "http://kids.example",
            "http://evil.net\\@kids.example/", false);
        row("user information on an allowed host", "http://kids.example",
            "http://ann@kids.example/", false);
        row("empty user information", "http://kids.example", "http://@kids.example/", false);
        row("same user information", "http://ann@kids.example", "http://ann@kids.example/x", true);
        row("same user information in other letter case", "http://Ann:pw@kids.example",
            "http://ann:PW@kids.example/", true);
        row("other user", "http://ann@kids.example", "http://bob@kids.example/", false);
        row("other password", "http://ann:pw@kids.example", "http://ann:no@kids.example/", false);
        row("entry with user information, address without", "http://ann@kids.example",
            "http://kids.example/", false);
        row("entry without port covers every port", "http://kids.example",
            "http://kids.example:8080/x", true);
        row("same port", "http://kids.example:8080", "http://kids.example:8080/x", true);
        row("other port", "http://kids.example:8080", "http://kids.example:8081/", false);
        row("port that begins with the entry's port", "http://kids.example:8080",
            "http://kids.example:80801/", false);
        row("entry's port on an address without port", "http://kids.example:8080",
            "http://kids.example/", false);
        row("default http port written in the entry", "http://kids.example:80",
            "http://kids.example/", true);
        row("default https port written in the entry", "https://kids.example:443",
            "https://kids.example/x", true);

        // Fault 2: http entries follow their sites to https; https ones stay there.
        row("http entry covers https", "http://kids.example/games", "https://kids.example/games/x",
            true);
        row("http entry in capitals covers https", "HTTP://kids.example", "https://kids.example/",
            true);
        row("https entry does not cover http", "https://kids.example", "http://kids.example/",
            false);
        row("http entry does not cover other protocols", "http://kids.example",
            "httpx://kids.example/", false);
        row("http entry's port is not https's", "http://kids.example:80", "https://kids.example/",
            false);
        row("http entry with a port covers https on it", "http://kids.example:8080",
            "https://kids.example:8080/", true);

        // Fault 3: a blank entry covers nothing.
        row("empty entry", "", "http://kids.example/", false);
        row("blank entry", "  \t ", "http://kids.example/", false);
        row("control characters only", "\r\n", "about:blank", false);

        // Entries without "://" keep the plain prefix test.
        row("plain entry covers itself", "about:blank", "about:blank", true);
        row("plain entry in other letter case", "ABOUT:BLANK", "about:blank", true);
        row("plain entry covers a longer address", "about:", "about:srcdoc", true);
        row("plain entry does not cover another address", "about:blank", "http://x.example/",
            false);
        row("plain host entry covers its own text only", "kids.example", "kids.example/a", true);
        row("plain host entry does not cover the site", "kids.example", "http://kids.example/",
            false);
        row("site entry does not cover an address without protocol", "http://kids.example",
            "kids.example/", false);
        row("site entry does not cover about:blank", "http://kids.example", "about:blank", false);
        row("protocol-only entry covers no site", "http://", "http://kids.example/", false);
    }

    void urlStartsWith()
    {
        QFETCH(QString, entry);
        QFETCH(QString, address);
        QFETCH(bool, covered);
        QCOMPARE(::urlStartsWith(address, entry), covered);
    }

    void hostKeyFollowsSameHost_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("letter case")
            << QStringLiteral("Kids.Example") << QStringLiteral("kids.example");
        QTest::newRow("unicode and punycode")
            << QStringLiteral("BÜCHER.example") << QStringLiteral("xn--bcher-kva.example");
    }

    void hostKeyFollowsSameHost()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QVERIFY(SiteCoverage::sameHost(a, b));
        QCOMPARE(SiteCoverage::hostKey(a), SiteCoverage::hostKey(b));
        QVERIFY(!SiteCoverage::sameHost(a, QString(b + QLatin1Char('x'))));
    }
};

WISPLET_TEST_MAIN(TestSiteCoverage)
#include "TestSiteCoverage.moc"
