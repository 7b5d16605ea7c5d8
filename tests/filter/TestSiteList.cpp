// The index of a site list answers exactly as the coverage rule tried on every entry from the
// top, and gives every entry back as it went in; the parent's list index follows its table.
#include "TestFolder.h"

#include "filter/ParentListIndex.h"
#include "filter/SafeListFile.h"
#include "filter/SiteCoverage.h"
#include "filter/SiteList.h"
#include "parent/ParentSiteModel.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

namespace {

// Entries and addresses from a small vocabulary, so that hosts, paths and prefixes collide
// often and every branch of the rule is met: letter case (of ports too), user information, ports,
// backslashes, hosts in other letters and their punycode, bracketed and escaped hosts, bookmarks
// and parameters, blank and plain entries.
class Generator {
public:
    explicit Generator(quint32 seed)
        : m_random(seed)
    {}

    QString entry()
    {
        switch (pick(12)) {
        case 0:
            return one({"", " ", "\t", "\r", "\x01"});
        case 1:
            return one({"about:blank", "about:", "ABOUT:b", "a.x", "a",
                        "mailto:", "http:", "javascript:", "http:/", "h\\"});
        default:
            return pad(url() + one({"", "", "/", "x", "#top", "?q=1#b"}));
        }
    }

    QString address()
    {
        switch (pick(8)) {
        case 0:
            return one({"about:blank", "about:srcdoc", "a.x/p", "mailto:ann@a.x", "",
                        "javascript:void(0)", "data:text/html,x", "http:\\\\a.x/"});
        case 1:
            return pad(url()) + one({"", "x", "/deeper", "?more=1", "#b"});
        default:
            return url() + one({"", "/", "x", "/p/q/r.html", "?q=1", "#f", "/p/q/r/s?t=u#v"});
        }
    }

    int count(int below) { return pick(below); }
    bool chance(int inN) { return pick(inN) == 0; }

    // The path part on its own, for lists that name one host many times.
    QString path()
    {
        QString s = one({"/", "/p", "/P", "/p/", "/p/q", "/p/q/", "/pq", "/p?x", "/p=1", "\\p",
                         "/p#a", "/ü/", "/%C3%BC/", "/p/q/r", ""});
        if (chance(3))
            s += QString::number(pick(5));
        return s;
    }

    QString site()
    {
        QString s = one({"http", "https", "HTTP", "Https", "ftp", "ws", "", "h"});
        s += pick(10) == 0 ? one({":\\\\", ":/\\", ":\\/"}) : QStringLiteral("://");
        s += one({"", "", "", "", "", "u@", "u:p@", "U:P@", "@", "a.x@", "u@v@"});
        // clang-format off
        s += one({"a.x", "A.X", "a.x.y", "b.x", "a.xb", "xn--bcher-kva.x", "bücher.x", "BÜCHER.X",
                  "", "a%3Ax", "ü", "日本.x", "xn--wgv71a.x", "a.x:", "[::1]", "[::1",
                  "[::FFFF:1.2.3.4]", "[2001:DB8::a]", "[2001:db8::A]", "[::1]x", "[1.2]", "A%2fX", "a.x%"});
        s += one({"", "", "", "", ":80", ":8080", ":443", ":", ":808", ":21", ":80:1", ":8A",
                  ":8a"});
        // clang-format on
        return s;
    }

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
    QString url() { return site() + path(); }

    QRandomGenerator m_random;
};

// The first entry that covers the address, by the rule on the entries' own text.
qsizetype byRule(const QString &address, const QStringList &entries)
{
    const SiteCoverage::Address a(address);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (SiteCoverage::covers(a, entries.at(i)))
            return i;
    return -1;
}

QString describe(const QString &address, qsizetype rule, qsizetype index, const QStringList &list)
{
    return QStringLiteral("address \"%1\": rule %2, index %3 in [%4]")
        .arg(address)
        .arg(rule)
        .arg(index)
        .arg(list.join(QStringLiteral(" | ")));
}

} // namespace

class TestSiteList : public QObject {
    Q_OBJECT

    // Returns the number of addresses covered, or -1 after a failure.
    static int compare(const SiteList &list, const QStringList &entries,
                       const QStringList &addresses)
    {
        int covered = 0;
        for (const QString &a : addresses) {
            const qsizetype rule = byRule(a, entries);
            const qsizetype index = list.firstCovering(a);
            if (rule != index) {
                QTest::qFail(qPrintable(describe(a, rule, index, entries)), __FILE__, __LINE__);
                return -1;
            }
            covered += rule >= 0 ? 1 : 0;
        }
        return covered;
    }

    // Addresses made from the list's own entries meet every entry's neighbourhood.
    static QStringList addressesFor(Generator &gen, const QStringList &entries)
    {
        QStringList addresses;
        for (int i = 0; i < 30; ++i)
            addresses << gen.address();
        for (const QString &e : entries)
            addresses << e << e + QStringLiteral("/z") << e + QStringLiteral("z") << e.toUpper()
                      << e.left(e.size() - 1) << e.trimmed().replace(u'\\', u'/');
        return addresses;
    }

private slots:
    // Sites that share a hash (the sites of one host, or all of them) are still told apart by
    // their keys, whatever protocol each key begins with.
    void indexAgreesWithTheRule_data()
    {
        QTest::addColumn<bool>("oneHost");
        QTest::addColumn<quint32>("hashMask");
        QTest::newRow("many hosts") << false << 0xFFFFFFFFu;
        QTest::newRow("one host, many paths") << true << 0xFFFFFFFFu;
        QTest::newRow("many hosts, one hash for the sites of a host") << false << 0xFFFFF000u;
        QTest::newRow("many hosts, one hash for all") << false << 0u;
        QTest::newRow("one host, one hash for all") << true << 0u;
    }

    void indexAgreesWithTheRule()
    {
        QFETCH(bool, oneHost);
        QFETCH(quint32, hashMask);
        SiteList::setSiteHashMaskForTests(hashMask);
        const auto restore = qScopeGuard([] { SiteList::setSiteHashMaskForTests(0xFFFFFFFFu); });
        Generator gen(oneHost ? 77 : 20240611);
        qsizetype covered = 0;
        qsizetype total = 0;
        for (int round = 0; round < 1500; ++round) {
            QStringList entries;
            const int n = gen.count(oneHost ? 80 : 40);
            const QString site = gen.site();
            for (int i = 0; i < n; ++i)
                entries << (oneHost && !gen.chance(8) ? site + gen.path() : gen.entry());
            const SiteList list = SiteList::fromEntries(entries);
            QCOMPARE(list.size(), entries.size());
            QCOMPARE(list.toStringList(), entries);
            QStringList addresses = addressesFor(gen, entries);
            for (int i = 0; oneHost && i < 20; ++i)
                addresses << site + gen.path() + gen.path();
            const int c = compare(list, entries, addresses);
            if (c < 0)
                return;
            covered += c;
            total += addresses.size();
        }
        // The lists must cover some addresses and not others, or the agreement proves nothing.
        QVERIFY2(covered > total / 10, qPrintable(QString::number(covered)));
        QVERIFY2(covered < total * 9 / 10, qPrintable(QString::number(covered)));
    }

    // The address is lowered and searched 8 and 16 units at a time, the last block overlapping
    // the one before: hosts and addresses of every length around those sizes, with the unit that
    // changes the answer (an upper-case letter, one to escape, an "@", a backslash, a letter
    // beyond ASCII) first, last or in the middle.
    void blocksOfEveryLengthAgreeWithTheRule()
    {
        const QString specials[] = {QStringLiteral("A"), QStringLiteral("%"), QStringLiteral("@"),
                                    QStringLiteral("\\"), QStringLiteral("ü"), QStringLiteral(":"),
                                    QStringLiteral("/")};
        int covered = 0;
        int total = 0;
        for (int length = 1; length <= 40; ++length) {
            for (const QString &special : specials) {
                for (int place : {0, length / 2, length - 1}) {
                    QString host(length, u'h');
                    host.replace(place, 1, special);
                    const QString plain(length, u'h');
                    const QStringList entries{QStringLiteral("http://") + host + u'/',
                                              QStringLiteral("http://") + plain.toUpper(),
                                              QStringLiteral("http://u@") + host + QStringLiteral("/p/"),
                                              QStringLiteral("HTTP://") + plain + QStringLiteral(":81/")};
                    const SiteList list = SiteList::fromEntries(entries);
                    const QStringList addresses{
                        QStringLiteral("http://") + host + QStringLiteral("/x"),
                        QStringLiteral("http://") + host,
                        QStringLiteral("https://") + plain + u'/' + host,
                        QStringLiteral("http://u@") + host + QStringLiteral("/p/q"),
                        QStringLiteral("http://") + plain + QStringLiteral(":81/") + special,
                        QStringLiteral("http://") + plain.left(place) + special.toUpper() +
                            QStringLiteral("/"),
                        special + QStringLiteral("http://") + plain,
                        QStringLiteral("http://") + plain + special};
                    const int c = compare(list, entries, addresses);
                    if (c < 0)
                        return;
                    covered += c;
                    total += int(addresses.size());
                }
            }
        }
        QVERIFY2(covered > total / 10, qPrintable(QString::number(covered)));
        QVERIFY2(covered < total * 9 / 10, qPrintable(QString::number(covered)));
    }

    void textComesBackAsItWentIn()
    {
        const QStringList entries{QStringLiteral("http://kids.example"),
                                  QStringLiteral("http://kids.example/"),
                                  QStringLiteral("HTTP://Kids.Example/Games"),
                                  QStringLiteral("  http://pad.example \t"),
                                  QStringLiteral("http:\\\\back.example\\p"),
                                  QStringLiteral("http://bücher.example/ü"),
                                  QStringLiteral("http://emoji.example/\U0001F600"),
                                  QString(QChar(0xD800)),
                                  QStringLiteral("about:blank"),
                                  QStringLiteral("About:Blank"),
                                  QString(),
                                  QStringLiteral(" "),
                                  QStringLiteral("http://a.example/p#part?x=1")};
        const SiteList list = SiteList::fromEntries(entries);
        QCOMPARE(list.toStringList(), entries);
        QCOMPARE(list.entry(-1), QString());
        QCOMPARE(list.entry(entries.size()), QString());
    }

    void coveringEntriesAmongManyOnOneHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("separator");
        QTest::newRow("ascii") << QStringLiteral("kids.example") << QStringLiteral("/");
        QTest::newRow("other letters") << QStringLiteral("bücher.example") << QStringLiteral("/");
        QTest::newRow("backslashes") << QStringLiteral("kids.example") << QStringLiteral("\\");
    }

    void coveringEntriesAmongManyOnOneHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, separator);
        QStringList entries;
        for (int i = 0; i < 20000; ++i)
            entries << QStringLiteral("http://") + host + separator + QStringLiteral("path") +
                           QString::number(i) + separator;
        entries << QStringLiteral("http://") + host + separator + QStringLiteral("path1");
        const SiteList list = SiteList::fromEntries(entries);
        const QString ace = QString::fromLatin1(QUrl::toAce(host));
        auto at = [&](const QString &rest) {
            return list.firstCovering(QStringLiteral("http://") + ace + rest);
        };
        QCOMPARE(at(QStringLiteral("/path19999/x")), 19999);
        QCOMPARE(at(QStringLiteral("/path0/")), 0);
        QCOMPARE(at(QStringLiteral("/path1/a")), 1);
        // Only the entry without the closing "/" covers these.
        QCOMPARE(at(QStringLiteral("/path12345")), 20000);
        QCOMPARE(at(QStringLiteral("/path1x")), 20000);
        QCOMPARE(at(QStringLiteral("/path10000/")), 10000);
        QCOMPARE(at(QStringLiteral("/path20000/")), -1);
        QCOMPARE(at(QStringLiteral("/path2/")), 2);
        QCOMPARE(at(QStringLiteral("/path/")), -1);
        QCOMPARE(at(QStringLiteral("/pat")), -1);
        QCOMPARE(list.firstCovering(QStringLiteral("https://") + ace + QStringLiteral("/path7/")),
                 7);
        QCOMPARE(list.firstCovering(QStringLiteral("http://x") + ace + QStringLiteral("/path7/")),
                 -1);
    }

    void readFromTheFileAsFromStrings()
    {
        Generator gen(5);
        QByteArray file;
        for (int i = 0; i < 3000; ++i) {
            file += gen.entry().toUtf8();
            file += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
        }
        file += "http://last.example";
        const QStringList lines = SafeListFile::parse(file);
        const SiteList list = SafeListFile::parseList(file);
        QCOMPARE(list.toStringList(), lines);

        // Not UTF-8: one character a byte, as the strings have it.
        const QByteArray latin1 = "http://caf\xE9.example\r\nabout:blank\r\n";
        QCOMPARE(SafeListFile::parseList(latin1).toStringList(), SafeListFile::parse(latin1));
        QCOMPARE(SafeListFile::parseList(latin1).entry(0), QStringLiteral("http://café.example"));
    }

    void aListReadInPartsIsTheSame()
    {
        Generator gen(31);
        QByteArray file;
        QStringList entries;
        for (int i = 0; i < 6000; ++i) {
            // Sites that come back, so that one site's entries fall into several parts.
            const QString e = i % 3 ? gen.entry() : gen.site() + gen.path();
            entries << e;
            file += e.toUtf8() + (i % 2 ? "\r\n" : "\n");
        }
        const QStringList lines = SafeListFile::parse(file);
        SafeListFile::setPartBytesForTests(1000);
        SiteList::setThreadedSortFromForTests(100);
        const SiteList parts = SafeListFile::parseList(file);
        SafeListFile::setPartBytesForTests(qsizetype(32) << 20);
        SiteList::setThreadedSortFromForTests(size_t(1) << 20);
        QCOMPARE(parts.toStringList(), lines);
        QStringList addresses;
        for (int i = 0; i < 3000; ++i)
            addresses << gen.address();
        for (int i = 0; i < lines.size(); i += 7)
            addresses << lines.at(i) + QStringLiteral("/x");
        QVERIFY(compare(parts, lines, addresses) > 0);
    }

    // The file is read part by part and piece by piece; what it gives must be what the same
    // bytes give from memory, wherever its parts and pieces end.
    void aListReadFromItsFileIsTheSame_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("partBytes");
        QTest::addColumn<int>("pieceBytes");

        Generator gen(57);
        QByteArray mixed;
        for (int i = 0; i < 4000; ++i) {
            mixed += gen.entry().toUtf8();
            // Every line end, empty lines among them: a CR LF is met cut across two pieces.
            mixed += i % 4 == 0 ? "\r\n" : i % 4 == 1 ? "\n" : i % 4 == 2 ? "\r" : "\n\n";
        }
        const QByteArray tail = "http://last.example/no-line-end";
        QTest::newRow("one part, pieces of 7 bytes") << mixed + tail << (1 << 30) << 7;
        QTest::newRow("parts of 1,000 bytes, pieces of 64") << mixed + tail << 1000 << 64;
        QTest::newRow("parts, one piece each") << mixed << 3000 << (1 << 20);
        QTest::newRow("a line longer than a piece")
            << "a.x\r\nhttp://" + QByteArray(300, 'a') + ".example/\r\nb.x\r" << (1 << 30) << 16;
        QTest::newRow("byte order mark, read in parts")
            << "\xEF\xBB\xBF" + mixed << 1000 << 64;
        QTest::newRow("NUL ends the text in the second part")
            << mixed.left(5000) + '\0' + mixed.mid(5000) << 1000 << 64;
        QTest::newRow("a line not UTF-8 in the last part: Latin-1 throughout")
            << "http://caf\xC3\xA9.example\r\n" + mixed + "http://caf\xE9.example\r\n"
            << 1000 << 64;
        QTest::newRow("only CR line ends, pieces of 5")
            << QByteArray("a.x\rb.x\r\rhttp://c.example/d\r") << (1 << 30) << 5;
        QTest::newRow("empty file") << QByteArray() << 1000 << 64;
    }

    void aListReadFromItsFileIsTheSame()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, partBytes);
        QFETCH(int, pieceBytes);

        TestFolder folder;
        folder.write(SafeListFile::fileName(), content);
        const QStringList lines = SafeListFile::parse(content);
        SafeListFile::setPartBytesForTests(partBytes, pieceBytes);
        SiteList list;
        const SafeListFile::Result result = SafeListFile::read(SafeListFile::fileName(), list);
        SafeListFile::setPartBytesForTests(qsizetype(32) << 20);
        QCOMPARE(int(result), int(SafeListFile::Result::Loaded));
        QCOMPARE(list.toStringList(), lines);
        Generator gen(3);
        QStringList addresses;
        for (int i = 0; i < 500; ++i)
            addresses << gen.address();
        for (int i = 0; i < lines.size(); i += 11)
            addresses << lines.at(i) + QStringLiteral("/x");
        QVERIFY(compare(list, lines, addresses) >= 0);
    }

    void parentIndexFollowsItsTable()
    {
        Generator gen(99);
        ParentSiteModel table;
        ParentListIndex index(table);
        QList<SiteRecord> records;
        for (int i = 0; i < 30; ++i)
            records.append({gen.entry(), gen.entry()});
        table.setRecords(records);
        for (int step = 0; step < 400; ++step) {
            switch (gen.count(6)) {
            case 0:
                table.insert({gen.entry(), gen.entry()});
                break;
            case 1:
                if (table.rowCount() > 0)
                    table.remove(gen.count(table.rowCount()));
                break;
            case 2:
                table.setSortColumn(gen.chance(2) ? ParentSiteModel::URLColumn
                                                  : ParentSiteModel::TitleColumn);
                break;
            case 3:
            case 4:
                if (table.rowCount() > 0)
                    table.setData(table.index(gen.count(table.rowCount()), gen.count(2)),
                                  gen.entry());
                break;
            default:
                break;
            }
            QStringList urls;
            for (int row = 0; row < table.rowCount(); ++row)
                urls << table.at(row).url;
            QCOMPARE(index.list().toStringList(), urls);
            QStringList addresses;
            for (int i = 0; i < 10; ++i)
                addresses << gen.address();
            for (const QString &u : urls)
                addresses << u + QStringLiteral("/x");
            if (compare(index.list(), urls, addresses) < 0)
                return;
        }
    }
};

WISPLET_TEST_MAIN(TestSiteList)
#include "TestSiteList.moc"
