// The list files as lines of 8-bit text, and their atomic writing.
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include "update/ListLines.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using Lines = QList<QByteArray>;

class TestListLines : public QObject {
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Lines>("lines");

        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << Lines{"a", "b"};
        QTest::newRow("mixed, LF CR is two breaks")
            << QByteArray("a\r\nb\nc\rd\n\re") << Lines{"a", "b", "c", "d", "", "e"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << Lines{"a", "b"};
        QTest::newRow("blank lines inside stay")
            << QByteArray("a\r\n\r\n  \r\nb\r\n") << Lines{"a", "", "  ", "b"};
        QTest::newRow("a NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << Lines{"a", "b"};
        QTest::newRow("nothing") << QByteArray() << Lines{};
        QTest::newRow("a break alone is one empty line") << QByteArray("\r\n") << Lines{""};
        QTest::newRow("8-bit bytes stay as they are")
            << QByteArray("http://caf\xE9.example/\r\n") << Lines{"http://caf\xE9.example/"};
    }

    void split()
    {
        QFETCH(QByteArray, content);
        QTEST(ListLines::split(content), "lines");
    }

    void joinEndsEveryLineWithCrLf()
    {
        QCOMPARE(ListLines::join({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
        QCOMPARE(ListLines::join({}), QByteArray());
    }

    void fileRoundTripIsExact()
    {
        TestFolder folder;
        const Lines lines{"http://caf\xE9.example/", "", "https://b.example/path?x=1"};
        QVERIFY(ListLines::writeFile(QStringLiteral("list.txt"), lines));
        QCOMPARE(folder.read(QStringLiteral("list.txt")), ListLines::join(lines));
        Lines read;
        QVERIFY(ListLines::readFile(QStringLiteral("list.txt"), read));
        QCOMPARE(read, lines);
        QVERIFY(!ListLines::readFile(QStringLiteral("missing.txt"), read));
        QCOMPARE(read, lines);
    }

    // The one-pass copy gives the bytes of a read followed by a write, line ends and all, also
    // where a CR LF is split between two reads of the file.
    void copyFileIsReadThenWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lone LF and lone CR") << QByteArray("a\nb\rc");
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb");
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb");
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n\n\r");
        QTest::newRow("a NUL ends the text") << QByteArray("a\r\nb\0c\r\n", 8);
        QTest::newRow("a NUL right after a break") << QByteArray("a\r\n\0c", 5);
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("8-bit bytes") << QByteArray("http://caf\xE9.example/\n");
        QByteArray across(65535, 'x');
        across += "\r\nnext\r";
        QTest::newRow("CR LF across two reads") << across;
        QByteArray lfAfter(65536, 'y');
        lfAfter[65535] = '\r';
        lfAfter += "\nz";
        QTest::newRow("a read ending in CR") << lfAfter;
    }
    void copyFileIsReadThenWrite()
    {
        QFETCH(QByteArray, content);
        TestFolder folder;
        folder.write(QStringLiteral("list.txt"), content);
        QVERIFY(ListLines::copyFile(QStringLiteral("list.txt"), QStringLiteral("copy.txt")));
        QCOMPARE(folder.read(QStringLiteral("copy.txt")),
                 ListLines::join(ListLines::split(content)));
        QVERIFY(!ListLines::copyFile(QStringLiteral("missing.txt"), QStringLiteral("copy.txt")));
    }

    void aFailedWriteLeavesTheOldFileWhole()
    {
        TestFolder folder;
        const QByteArray old = "http://old.example/\r\n";
        folder.write(QStringLiteral("list.txt"), old);
        const Lines big(50, QByteArray("http://a-much-longer-entry.example/path/"));
        {
            FileSizeLimit limit(256);
            QVERIFY(!ListLines::writeFile(QStringLiteral("list.txt"), big));
        }
        QCOMPARE(folder.read(QStringLiteral("list.txt")), old);
        // No half-written copy is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("list.txt")});
    }
};

WISPLET_TEST_MAIN(TestListLines)
#include "TestListLines.moc"
