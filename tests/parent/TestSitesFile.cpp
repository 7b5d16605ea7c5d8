// The Sites.cds packet: its exact layout, round trips, older files and damaged ones.
#include "SitesBytes.h"
#include "TestFolder.h"

#include "parent/SitesFile.h"

#include <QApplication>
#include <QTest>

Q_DECLARE_METATYPE(QList<SiteRecord>)

namespace {
QByteArray latin(const char *s)
{
    return QByteArray(s);
}

// A valid file of two records, the base of every damaged one.
SitesBytes twoRecords()
{
    SitesBytes p;
    p.hex("96 19 E0 BD 01 00 00 00 18 00 00 00 02 00").u32(2).u32(3).u16(92);
    p.textColumn("cdsSitesURL").textColumn("cdsSitesTitle").u16(0);
    p.record({"http://a.example/", "A"}).record({"http://b.example/", "B"});
    return p;
}
} // namespace

class TestSitesFile : public QObject {
    Q_OBJECT
private slots:
    void emptyListIsTheLayoutByteByByte()
    {
        // Row by row of the layout: header, the two field descriptors, packet properties.
        SitesBytes expected;
        expected
            .hex("96 19 E0 BD") // magic 0xBDE01996
            .hex("01 00")       // version, first number
            .hex("00 00")       // version, second number
            .hex("18 00 00 00") // header size 24
            .hex("02 00")       // two columns
            .hex("00 00 00 00") // no records
            .hex("03 00 00 00") // flags, bit 2: the size below is valid
            .hex("5C 00");      // records begin at 92
        QCOMPARE(expected.b.size(), 24);
        expected.hex("0B").raw("cdsSitesURL").hex("02 00 49 00").hex("00 00").hex("01 00");
        expected.hex("05").raw("WIDTH").hex("02 00 02 00").hex("FF 00");
        QCOMPARE(expected.b.size(), 56);
        expected.hex("0D").raw("cdsSitesTitle").hex("02 00 49 00").hex("00 00").hex("01 00");
        expected.hex("05").raw("WIDTH").hex("02 00 02 00").hex("FF 00");
        QCOMPARE(expected.b.size(), 90);
        expected.hex("00 00");

        QCOMPARE(SitesFile::write({}).size(), 92);
        QCOMPARE(SitesFile::write({}).toHex(' '), expected.b.toHex(' '));
    }

    void recordsFollowTheMetadata()
    {
        const QByteArray file =
            SitesFile::write({{QStringLiteral("http://a.example/"), QStringLiteral("Ab")},
                              {QStringLiteral("http://b.example/"), QString()}});
        QCOMPARE(quint8(file[14]), quint8(2));  // record count
        QCOMPARE(quint8(file[22]), quint8(92)); // records begin after the metadata
        SitesBytes records;
        records.hex("00 00").hex("11 00").raw("http://a.example/").hex("02 00").raw("Ab");
        // An empty title is a blank column: status code 1 at bits 2-3, and no bytes.
        records.hex("00 04").hex("11 00").raw("http://b.example/");
        QCOMPARE(file.mid(92).toHex(' '), records.b.toHex(' '));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QList<SiteRecord>>("records");
        QTest::addColumn<QList<SiteRecord>>("loaded");
        const QString a255(255, QLatin1Char('a'));
        const QString t300(300, QLatin1Char('t'));
        const QList<SiteRecord> plain = {
            {QStringLiteral("http://x.example/"), QStringLiteral("X")}};
        QTest::newRow("one record") << plain << plain;
        const QList<SiteRecord> emptyTitle = {{QStringLiteral("http://x.example/page"), QString()}};
        QTest::newRow("empty title") << emptyTitle << emptyTitle;
        const QList<SiteRecord> blankAddress = {{QString(), QStringLiteral("No address")}};
        QTest::newRow("blank address column") << blankAddress << blankAddress;
        const QList<SiteRecord> bothBlank = {{QString(), QString()}};
        QTest::newRow("both columns blank") << bothBlank << bothBlank;
        const QList<SiteRecord> full = {{a255, a255}};
        QTest::newRow("255-character values") << full << full;
        QTest::newRow("300-character values are cut to 255")
            << QList<SiteRecord>{{t300, t300}}
            << QList<SiteRecord>{{t300.left(255), t300.left(255)}};
        const QList<SiteRecord> unicode = {{QStringLiteral("http://xn--caf-dma.example/ü"),
                                            QStringLiteral("Café € “Zoë” 中文 😀")}};
        QTest::newRow("non-ASCII text") << unicode << unicode;
        // 254 letters and an emoji are 255 characters in 256 UTF-16 units: kept whole.
        const QString emojiLast = QString(254, QLatin1Char('e')) + QStringLiteral("😀");
        QTest::newRow("character outside the BMP as the 255th")
            << QList<SiteRecord>{{emojiLast, emojiLast}}
            << QList<SiteRecord>{{emojiLast, emojiLast}};
        const QString emojiPast = QString(255, QLatin1Char('e')) + QStringLiteral("😀");
        QTest::newRow("character outside the BMP past the cut is dropped whole")
            << QList<SiteRecord>{{emojiPast, QString()}}
            << QList<SiteRecord>{{emojiPast.left(255), QString()}};
        const QString wide = QString(255, QChar(u'€'));
        QTest::newRow("255 three-byte characters")
            << QList<SiteRecord>{{wide, wide}} << QList<SiteRecord>{{wide, wide}};
        QList<SiteRecord> many;
        for (int i = 0; i < 3000; ++i)
            many.append({QStringLiteral("http://site%1.example/").arg(i),
                         i % 7 ? QStringLiteral("Site %1").arg(i) : QString()});
        QTest::newRow("many records") << many << many;
        const QList<SiteRecord> duplicates = {{QStringLiteral("http://d/"), QStringLiteral("D")},
                                              {QStringLiteral("http://d/"), QStringLiteral("D")}};
        QTest::newRow("duplicate records") << duplicates << duplicates;
    }
    void roundTrip()
    {
        QFETCH(QList<SiteRecord>, records);
        QFETCH(QList<SiteRecord>, loaded);
        const QByteArray file = SitesFile::write(records);
        QString why;
        const auto back = SitesFile::read(file, &why);
        QVERIFY2(back, qPrintable(why));
        QCOMPARE(back->size(), loaded.size());
        for (qsizetype i = 0; i < loaded.size(); ++i) {
            QCOMPARE(back->at(i).url, loaded.at(i).url);
            QCOMPARE(back->at(i).title, loaded.at(i).title);
        }
        // What was read is written again byte for byte.
        QCOMPARE(SitesFile::write(*back), file);
        // The compact reading and writing give the same records and the same bytes.
        const auto store = SitesFile::readStore(file, &why);
        QVERIFY2(store, qPrintable(why));
        QCOMPARE(store->toList(), *back);
        QCOMPARE(SitesFile::writeStore(*store), file);
        QCOMPARE(SitesFile::writeStore(SiteRecordStore::from(records)), file);
    }

    void olderFileWithWindows1252TextLoads()
    {
        // Version 2.1, columns in the other order with an extra number column, a packet
        // property, a zero-length value and Windows-1252 bytes.
        SitesBytes p;
        p.hex("96 19 E0 BD").u16(2).u16(1).u32(24).u16(3).u32(3).u32(3).u16(0);
        p.textColumn("cdsSitesTitle");
        p.u8(6).raw("Number").u32(0x00010004).u16(0).u16(0);
        p.textColumn("CDSSITESURL");
        p.u16(1).u8(4).raw("LCID").u32(0x00020004).u32(1033);
        p.put16(22, int(p.b.size()));
        const auto rec = [&](const QByteArray &title, quint32 number, const QByteArray &url) {
            p.u8(0)
                .u8(0)
                .u16(int(title.size()))
                .raw(title)
                .u32(number)
                .u16(int(url.size()))
                .raw(url);
        };
        rec(latin("Caf\xE9 \x80 \x93Zo\xEB\x94 \x85"), 7, latin("http://caf\xE9.example/"));
        rec(QByteArray(), 8, latin("http://empty-title.example/"));
        rec(latin("Tr\xC3\xA8s"), 9, latin("http://utf8.example/"));

        QString why;
        const auto records = SitesFile::read(p.b, &why);
        QVERIFY2(records, qPrintable(why));
        QCOMPARE(records->size(), 3);
        QCOMPARE(records->at(0).title, QStringLiteral("Café € “Zoë” …"));
        QCOMPARE(records->at(0).url, QStringLiteral("http://café.example/"));
        QCOMPARE(records->at(1).title, QString());
        QCOMPARE(records->at(1).url, QStringLiteral("http://empty-title.example/"));
        QCOMPARE(records->at(2).title, QStringLiteral("Très"));
        QCOMPARE(SitesFile::readStore(p.b)->toList(), *records);
    }

    void wideTextColumnLoadsAndSurvivesTheNextWrite()
    {
        SitesBytes p;
        p.hex("96 19 E0 BD 01 00 00 00 18 00 00 00 02 00").u32(1).u32(3).u16(92);
        p.textColumn("cdsSitesURL").textColumn("cdsSitesTitle", 0x004A0002).u16(0);
        // UTF-16 "Zoë" and an unpaired surrogate, which has no UTF-8 form.
        const QByteArray title = QByteArray::fromHex("5A006F00EB0000D8");
        p.u8(0).u8(0).u16(17).raw("http://w.example/").u16(int(title.size())).raw(title);
        const auto records = SitesFile::read(p.b);
        QVERIFY(records);
        QCOMPARE(records->at(0).title, QStringLiteral("Zoë\uFFFD"));
        QCOMPARE(SitesFile::read(SitesFile::write(*records)), records);
        QCOMPARE(SitesFile::readStore(p.b)->toList(), *records);
    }

    void newestReadableVersionLoads()
    {
        SitesBytes p = twoRecords();
        p.put16(4, 3).put16(6, 3);
        QVERIFY(SitesFile::read(p.b));
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = twoRecords().b;
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("wrong magic") << SitesBytes(twoRecords()).put32(0, 0xBDE01997).b;
        QTest::newRow("plain text") << QByteArray("http://a.example/\r\nhttp://b.example/\r\n");
        QTest::newRow("first version number above 3") << SitesBytes(twoRecords()).put16(4, 4).b;
        QTest::newRow("second version number above 3") << SitesBytes(twoRecords()).put16(6, 4).b;
        QTest::newRow("cut in the header") << good.left(20);
        QTest::newRow("cut in a field descriptor") << good.left(60);
        QTest::newRow("cut before the packet properties") << good.left(90);
        QTest::newRow("cut inside a record") << good.left(good.size() - 1);
        QTest::newRow("second record cut short") << good.left(good.size() - 22);
        QTest::newRow("record count runs past the end") << SitesBytes(twoRecords()).put32(14, 3).b;
        QTest::newRow("huge record count") << SitesBytes(twoRecords()).put32(14, 0xFFFFFFFF).b;
        QTest::newRow("column count runs past the end") << SitesBytes(twoRecords()).put16(12, 40).b;
        QTest::newRow("value length runs past the end")
            << SitesBytes(twoRecords()).put16(94, 0xFFFF).b;
        QTest::newRow("records offset past the end")
            << SitesBytes(twoRecords()).put16(22, 0xFFFF).b;
        QTest::newRow("records offset inside the metadata")
            << SitesBytes(twoRecords()).put16(22, 40).b;
        QTest::newRow("header size past the end")
            << SitesBytes(twoRecords()).put32(8, 0x7FFFFFFF).b;
        QTest::newRow("name length runs past the end")
            << SitesBytes(twoRecords()).put16(24, 0xFF).b;
        QByteArray other = good;
        other.replace("cdsSitesTitle", "cdsSitesOther");
        QTest::newRow("no title column") << other;
        QTest::newRow("unknown column status") << SitesBytes(twoRecords()).put16(92, 0x0F00).b;
    }
    void damagedFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QString why;
        QVERIFY(!SitesFile::read(bytes, &why));
        QVERIFY(!why.isEmpty());
        QString storeWhy;
        QVERIFY(!SitesFile::readStore(bytes, &storeWhy));
        QCOMPARE(storeWhy, why);
    }

    void decodeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << latin("Kids' Zone") << QStringLiteral("Kids' Zone");
        QTest::newRow("valid UTF-8") << latin("Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80")
                                     << QStringLiteral("Grüß € 😀");
        QTest::newRow("Windows-1252 letters above 0xA0")
            << latin("\xC9l\xE8ve \xFF") << QStringLiteral("Élève ÿ");
        QTest::newRow("Windows-1252 0x80 to 0x9F")
            << latin("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96"
                     "\x97\x98\x99\x9A\x9B\x9C\x9E\x9F")
            << QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
        QTest::newRow("undefined Windows-1252 bytes")
            << latin("a\x81\x8D\x8F\x90\x9D") << QStringLiteral("a\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("broken UTF-8 sequence") << latin("\xC3\x28") << QStringLiteral("Ã(");
        QTest::newRow("UTF-8 sequence cut at the end")
            << latin("ok\xE2\x82") << QStringLiteral("okâ‚");
        QTest::newRow("overlong UTF-8 form") << latin("\xC0\xAF") << QStringLiteral("À¯");
    }
    void decodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(SitesFile::decodeText(bytes), text);
    }
};

WISPLET_TEST_MAIN(TestSitesFile)
#include "TestSitesFile.moc"
