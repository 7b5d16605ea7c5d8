// Reading DWXSafeSites.txt: its lines, and the ways it can fail to be read.
#include "TestFolder.h"

#include "filter/SafeListFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestSafeListFile : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");

        const QString a = QStringLiteral("http://a.example");
        const QString b = QStringLiteral("http://b.example/x");
        QTest::newRow("CR LF") << QByteArray("http://a.example\r\nhttp://b.example/x")
                               << QStringList{a, b};
        QTest::newRow("lone LF") << QByteArray("http://a.example\nhttp://b.example/x")
                                 << QStringList{a, b};
        QTest::newRow("lone CR") << QByteArray("http://a.example\rhttp://b.example/x")
                                 << QStringList{a, b};
        QTest::newRow("mixed breaks")
            << QByteArray("1\r\n2\n3\r4\n\r5")
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral(""),  QStringLiteral("5")};
        QTest::newRow("break at the very end adds no entry")
            << QByteArray("http://a.example\r\n") << QStringList{a};
        QTest::newRow("empty line inside is an entry")
            << QByteArray("http://a.example\r\n\r\nhttp://b.example/x\r\n")
            << QStringList{a, QString(), b};
        QTest::newRow("two breaks at the end leave one empty entry")
            << QByteArray("http://a.example\n\n") << QStringList{a, QString()};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one break") << QByteArray("\r\n") << QStringList{QString()};
        QTest::newRow("NUL ends the text")
            << (QByteArray("http://a.example\nhttp://b") + '\0' + ".example\nhttp://c.example")
            << QStringList{a, QStringLiteral("http://b")};
        QTest::newRow("blanks are kept as read")
            << QByteArray("  http://a.example \t\n")
            << QStringList{QStringLiteral("  http://a.example \t")};
        QTest::newRow("UTF-8 text") << QByteArray("http://b\xc3\xbc"
                                                  "cher.example\n")
                                    << QStringList{QStringLiteral("http://bücher.example")};
        QTest::newRow("other bytes one character each")
            << QByteArray("http://b\xfc"
                          "cher.example\n")
            << QStringList{QStringLiteral("http://bücher.example")};
    }

    void parse()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QCOMPARE(SafeListFile::parse(content), lines);
    }

    void read_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");

        QTest::newRow("readable file") << "file" << int(SafeListFile::Result::Loaded) << "";
        QTest::newRow("missing file") << "none" << int(SafeListFile::Result::Missing)
                                      << "Could not find the Pellwick safe site list.";
        QTest::newRow("a folder in its place")
            << "folder" << int(SafeListFile::Result::CannotOpen)
            << "An error occured while opening the Pellwick safe site list.";
        QTest::newRow("opens but cannot be read")
            << "unreadable" << int(SafeListFile::Result::CannotRead)
            << "Could not read the Pellwick safe site list.";
    }

    void read()
    {
        QFETCH(QString, setup);
        QFETCH(int, result);
        QFETCH(QString, message);

        TestFolder folder;
        const QString path = folder.file(SafeListFile::fileName());
        if (setup == QLatin1String("file"))
            folder.write(SafeListFile::fileName(), "about:blank\r\nhttp://a.example\r\n");
        else if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (setup == QLatin1String("unreadable"))
            // A file that opens but fails on the first read, whoever runs the test.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));

        QStringList lines{QStringLiteral("kept")};
        const auto got = SafeListFile::read(SafeListFile::fileName(), lines);
        QCOMPARE(int(got), result);
        QCOMPARE(SafeListFile::message(got), message);
        if (got == SafeListFile::Result::Loaded)
            QCOMPARE(lines, (QStringList{QStringLiteral("about:blank"),
                                         QStringLiteral("http://a.example")}));
        else
            QCOMPARE(lines, QStringList{QStringLiteral("kept")});

        // The index is read its own way (in pieces, on the parts' threads): the same results.
        SiteList list = SiteList::fromEntries({QStringLiteral("http://kept.example")});
        const auto indexed = SafeListFile::read(SafeListFile::fileName(), list);
        QCOMPARE(int(indexed), result);
        QCOMPARE(list.toStringList(), got == SafeListFile::Result::Loaded
                                          ? lines
                                          : QStringList{QStringLiteral("http://kept.example")});
    }
};

WISPLET_TEST_MAIN(TestSafeListFile)
#include "TestSafeListFile.moc"
