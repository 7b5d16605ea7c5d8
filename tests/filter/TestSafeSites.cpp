// The index of a window's safe site list answers exactly as a scan from the top would.
#include "TestFolder.h"

#include "filter/SafeSites.h"
#include "filter/SiteCoverage.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Entries and addresses from a small vocabulary, so that hosts, paths and prefixes collide
// often and every branch of the rule is met.
class Generator {
public:
    explicit Generator(quint32 seed)
        : m_random(seed)
    {}

    QString entry()
    {
        switch (pick(10)) {
        case 0:
            return one({"", " ", "\t", "\r"});
        case 1:
            return one({"about:blank", "about:", "ABOUT:b", "a.x", "a",
                        "mailto:", "http:", "javascript:"});
        default:
            return pad(url());
        }
    }

    QString address()
    {
        switch (pick(8)) {
        case 0:
            return one({"about:blank", "about:srcdoc", "a.x/p", "mailto:ann@a.x", "",
                        "javascript:void(0)", "data:text/html,x"});
        case 1:
            return pad(url()) + one({"", "x", "/deeper", "?more=1", "#b"});
        default:
            return url() + one({"", "/", "x", "/p/q/r.html", "?q=1"});
        }
    }

    int count(int below) { return pick(below); }

private:
    int pick(int n) { return int(m_random.bounded(n)); }
    QString one(std::initializer_list<const char *> choices)
    {
        const auto *it = choices.begin() + pick(int(choices.size()));
        return QString::fromUtf8(*it);
    }
    QString pad(const QString &s)
    {
        return pick(6) == 0 ? QStringLiteral(" ") + s + QLatin1Char('\t') : s;
    }

    QString url()
    {
        QString s = one({"http", "https", "HTTP", "Https", "ftp", ""});
        s += pick(12) == 0 ? QStringLiteral(":\\\\") : QStringLiteral("://");
        s += one({"", "", "", "", "u@", "u:p@", "U:P@", "@", "a.x@"});
        s += one(
            {"a.x", "A.X", "a.x.y", "b.x", "a.xb", "xn--bcher-kva.x", "bücher.x", "BÜCHER.X", ""});
        s += one({"", "", "", ":80", ":8080", ":443", ":", ":808"});
        s += one({"", "/", "/p", "/P", "/p/q", "/p?x=1", "/p#f", "\\p", "/p=q", "/?", "/p/q/r"});
        return s;
    }

    QRandomGenerator m_random;
};

} // namespace

class TestSafeSites : public QObject {
    Q_OBJECT

    // The first entry that covers the address, the rule tried on every entry from the top.
    static qsizetype firstByScan(const QStringList &entries, const QString &address)
    {
        const SiteCoverage::Address a(address);
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (SiteCoverage::covers(a, entries.at(i)))
                return i;
        return -1;
    }

    static void compareWithScan(const SafeSites &list, const QStringList &addresses)
    {
        const QStringList entries = list.toStringList();
        for (const QString &a : addresses) {
            const qsizetype scan = firstByScan(entries, a);
            const qsizetype indexed = list.firstCovering(a);
            if (scan != indexed)
                QFAIL(qPrintable(QStringLiteral("address \"%1\": scan %2, index %3 in [%4]")
                                     .arg(a)
                                     .arg(scan)
                                     .arg(indexed)
                                     .arg(list.toStringList().join(QStringLiteral(" | ")))));
        }
    }

private slots:
    void indexAgreesWithScanOnGeneratedLists()
    {
        Generator gen(20240611);
        int covered = 0;
        int total = 0;
        for (int round = 0; round < 1500; ++round) {
            QStringList entries;
            const int n = gen.count(40);
            for (int i = 0; i < n; ++i)
                entries << gen.entry();
            SafeSites list;
            list.assign(entries);
            QStringList addresses;
            for (int i = 0; i < 30; ++i)
                addresses << gen.address();
            // Addresses made from the list's own entries meet every entry's neighbourhood.
            for (const QString &e : std::as_const(entries))
                addresses << e << e + QStringLiteral("/z") << e.toUpper();
            compareWithScan(list, addresses);
            if (QTest::currentTestFailed())
                return;

            // Approvals appended during the run.
            for (int i = 0; i < 5; ++i)
                list.append(gen.entry());
            compareWithScan(list, addresses);
            if (QTest::currentTestFailed())
                return;
            for (const QString &a : std::as_const(addresses)) {
                covered += list.covers(a) ? 1 : 0;
                ++total;
            }
        }
        // The lists must cover some addresses and not others, or the agreement proves nothing.
        QVERIFY(covered > total / 10);
        QVERIFY(covered < total * 9 / 10);
    }

    void indexAnswersAsUrlStartsWith()
    {
        Generator gen(7);
        for (int round = 0; round < 300; ++round) {
            QStringList entries;
            for (int i = 0; i < 20; ++i)
                entries << gen.entry();
            SafeSites list;
            list.assign(entries);
            for (int i = 0; i < 20; ++i) {
                const QString a = gen.address();
                qsizetype expected = -1;
                for (qsizetype e = 0; e < entries.size() && expected < 0; ++e)
                    if (urlStartsWith(a, entries.at(e)))
                        expected = e;
                QCOMPARE(list.firstCovering(a), expected);
            }
        }
    }

    void firstEntryInListOrderIsReported()
    {
        SafeSites list;
        list.assign({QStringLiteral("http://b.example"), QStringLiteral("http://a.example/deep/"),
                     QStringLiteral("about:"), QStringLiteral("http://a.example"),
                     QStringLiteral("about:blank")});
        QCOMPARE(list.firstCovering(QStringLiteral("http://a.example/deep/x")), 1);
        QCOMPARE(list.firstCovering(QStringLiteral("http://a.example/other")), 3);
        QCOMPARE(list.firstCovering(QStringLiteral("about:blank")), 2);
        QCOMPARE(list.firstCovering(QStringLiteral("http://c.example/")), -1);
    }

    void indexFollowsEveryChange()
    {
        SafeSites list;
        const QString page = QStringLiteral("http://kids.example/games");
        QVERIFY(!list.covers(page));

        list.append(QStringLiteral("http://kids.example"));
        QCOMPARE(list.firstCovering(page), 0);

        // A list replaced by the updater forgets what was there, approvals included.
        list.assign({QStringLiteral("http://other.example"), QStringLiteral("about:blank")});
        QVERIFY(!list.covers(page));
        QVERIFY(list.covers(QStringLiteral("about:blank")));
        QCOMPARE(list.size(), 2);

        list.append(QStringLiteral("http://kids.example/games"));
        QCOMPARE(list.firstCovering(page), 2);

        list.clear();
        QVERIFY(list.isEmpty());
        QVERIFY(!list.covers(page));
        QVERIFY(!list.covers(QStringLiteral("about:blank")));
    }

    void manyAppendsOnOneHostAndManyHosts()
    {
        // Enough entries for the tables to grow several times.
        SafeSites list;
        for (int i = 0; i < 5000; ++i)
            list.append(QStringLiteral("http://host%1.example/p%2").arg(i % 1700).arg(i));
        QCOMPARE(list.firstCovering(QStringLiteral("http://host5.example/p5/x")), 5);
        QCOMPARE(list.firstCovering(QStringLiteral("http://host5.example/p1705")), 1705);
        QCOMPARE(list.firstCovering(QStringLiteral("http://host5.example/p6")), -1);
        QCOMPARE(list.firstCovering(QStringLiteral("http://HOST1599.example/p4999")), 4999);
    }
};

WISPLET_TEST_MAIN(TestSafeSites)
#include "TestSafeSites.moc"
