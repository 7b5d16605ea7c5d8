// Google searches are forced into strict safe search, and cannot be talked out of it.
#include "TestFolder.h"

#include "filter/SafeSearch.h"

#include <QTest>

class TestSafeSearch : public QObject {
    Q_OBJECT

    static void row(const char *name, const char *address, bool google, bool marked,
                    const char *forced)
    {
        QTest::newRow(name) << QString::fromUtf8(address) << google << marked
                            << QString::fromUtf8(forced);
    }

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("forced");

        row("search without the mark", "http://www.google.com/search?q=cats", true, false,
            "http://www.google.com/search?q=cats&safe=vss");
        row("search from the toolbar", "http://www.google.com/search?&safe=vss&q=cats", true, true,
            "http://www.google.com/search?&safe=vss&q=cats");
        row("safe=off", "http://www.google.com/search?q=cats&safe=off", true, false,
            "http://www.google.com/search?q=cats&safe=vss");
        row("safe=off in capitals", "http://www.google.com/search?q=cats&SAFE=OFF", true, false,
            "http://www.google.com/search?q=cats&SAFE=vss&safe=vss");
        row("safe=off as first parameter", "http://www.google.com/search?safe=off&q=cats", true,
            false, "http://www.google.com/search?safe=vss&q=cats");
        row("another safe value", "http://www.google.com/search?q=cats&safe=active", true, false,
            "http://www.google.com/search?q=cats&safe=vss");
        row("mark and a second safe parameter", "http://www.google.com/search?safe=vss&safe=off",
            true, false, "http://www.google.com/search?safe=vss&safe=vss");
        row("safe without a value", "http://www.google.com/search?q=a&safe", true, false,
            "http://www.google.com/search?q=a&safe=vss");
        row("mark in capitals", "http://www.google.com/search?q=a&safe=VSS", true, false,
            "http://www.google.com/search?q=a&safe=vss");
        row("escaped parameter name", "http://www.google.com/search?q=a&s%61fe=off", true, false,
            "http://www.google.com/search?q=a&s%61fe=vss");
        row("escaped safe=off in another parameter",
            "http://www.google.com/url?q=x&next=/search%3Fq%3Dy%26safe%3Doff", true, false,
            "http://www.google.com/url?q=x&next=/search%3Fq%3Dy%26safe%3Dvss&safe=vss");
        row("escaped safe=off beside the mark",
            "http://www.google.com/search?safe=vss&next=SAFE%3DOFF", true, false,
            "http://www.google.com/search?safe=vss&next=safe%3Dvss");
        row("https", "https://www.google.com/search?q=cats", true, false,
            "https://www.google.com/search?q=cats&safe=vss");
        row("protocol and host in capitals", "HTTP://WWW.GOOGLE.COM/search?q=cats", true, false,
            "HTTP://WWW.GOOGLE.COM/search?q=cats&safe=vss");
        row("mark only in the bookmark", "http://www.google.com/search?q=cats#&safe=vss", true,
            false, "http://www.google.com/search?q=cats&safe=vss#&safe=vss");
        row("mark appended after the bookmark", "https://www.google.com/search?q=cats#top&safe=vss",
            true, false, "https://www.google.com/search?q=cats&safe=vss#top&safe=vss");
        row("bookmark stays at the end", "http://www.google.com/search?q=cats#results", true, false,
            "http://www.google.com/search?q=cats&safe=vss#results");
        row("search without a query", "http://www.google.com/search", true, false,
            "http://www.google.com/search?&safe=vss");
        row("question mark inside the bookmark", "http://www.google.com/search#x?safe=vss", true,
            false, "http://www.google.com/search?&safe=vss#x?safe=vss");
        row("host without www", "https://google.com/search?q=cats", true, false,
            "https://google.com/search?q=cats&safe=vss");
        row("country host", "http://www.google.co.uk/search?q=cats", true, false,
            "http://www.google.co.uk/search?q=cats&safe=vss");
        row("image search", "https://images.google.com/images?q=cats", true, false,
            "https://images.google.com/images?q=cats&safe=vss");
        row("google home page", "http://www.google.com/", false, false, "http://www.google.com/");
        row("path ending in a slash before the parameters", "http://www.google.com/?q=cats", false,
            false, "http://www.google.com/?q=cats");
        row("another host", "http://www.notgoogle.com/search?q=cats", false, false,
            "http://www.notgoogle.com/search?q=cats");
        row("google only in the parameters", "http://kids.example/search?u=www.google.com", false,
            false, "http://kids.example/search?u=www.google.com");
        row("google in the user information", "http://x.google.x@kids.example/search", false, false,
            "http://x.google.x@kids.example/search");
        row("another protocol", "ftp://www.google.com/search?q=cats", false, false,
            "ftp://www.google.com/search?q=cats");
        row("no protocol", "about:blank", false, false, "about:blank");
    }

    void rules()
    {
        QFETCH(QString, address);
        QFETCH(bool, google);
        QFETCH(bool, marked);
        QFETCH(QString, forced);

        QCOMPARE(isGoogleSearch(address), google);
        QCOMPARE(hasSafeSearchMark(address), marked);
        QCOMPARE(forceSafeSearch(address), forced);
        if (google) {
            // The rewritten search passes the check, so the filter never rewrites it again.
            QVERIFY(isGoogleSearch(forced));
            QVERIFY(hasSafeSearchMark(forced));
            QCOMPARE(forceSafeSearch(forced), forced);
        }
    }
};

WISPLET_TEST_MAIN(TestSafeSearch)
#include "TestSafeSearch.moc"
