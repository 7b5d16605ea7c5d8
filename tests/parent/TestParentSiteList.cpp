// The parent's site list: its model, indexes and shared cursor, and its file over a run.
#include "FolderFixture.h"
#include "FrozenFolder.h"
#include "SitesBytes.h"

#include "parent/ParentSiteList.h"
#include "parent/ParentSiteModel.h"
#include "parent/SiteChanges.h"
#include "parent/SitesFile.h"
#include "platform/Failure.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

namespace {
QStringList column(const ParentSiteList &dm, int col)
{
    QStringList out;
    for (int r = 0; r < dm.count(); ++r)
        out.append(col == 0 ? dm.url(r) : dm.title(r));
    return out;
}

// A hand-made valid file from an older version (2.0, with a packet property), so that any
// rewrite by this program would show in its bytes.
QByteArray olderFile()
{
    SitesBytes p;
    p.hex("96 19 E0 BD").u16(2).u16(0).u32(24).u16(2).u32(2).u32(3).u16(0);
    p.textColumn("cdsSitesURL").textColumn("cdsSitesTitle");
    p.u16(1).u8(4).raw("LCID").u32(0x00020004).u32(1033);
    p.put16(22, int(p.b.size()));
    p.record({"http://zoo.example/", "Zoo"}).record({"http://art.example/", "Art"});
    return p.b;
}
} // namespace

class TestParentSiteList : public QObject, public FolderFixture {
    Q_OBJECT

    std::optional<QList<SiteRecord>> fileRecords() const
    {
        return SitesFile::read(folder->read(QStringLiteral("Sites.cds")));
    }

private slots:
    void init() { openFolder(); }
    void cleanup() { closeFolder(); }

    // Another program (wisplet-admin) changes Sites.cds while this run holds the list.
    static void addedByAnotherProgram(const QString &url)
    {
        SiteChanges theirs;
        theirs.add({url, QStringLiteral("Theirs")});
        QString error;
        QVERIFY2(theirs.applyToFile(QStringLiteral("Sites.cds"), &error), qPrintable(error));
    }

    void writesKeepWhatAnotherProgramAddedMeanwhile_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("an approval written at once") << true;
        QTest::newRow("settings edits written at the end of the run") << false;
    }
    void writesKeepWhatAnotherProgramAddedMeanwhile()
    {
        QFETCH(bool, atOnce);
        folder->write(
            QStringLiteral("Sites.cds"),
            SitesFile::write({{QStringLiteral("http://old.example"), QStringLiteral("Old")},
                              {QStringLiteral("http://kept.example"), QStringLiteral("Kept")}}));
        {
            ParentSiteList dm;
            addedByAnotherProgram(QStringLiteral("http://admin.example"));
            for (int r = 0; r < dm.count(); ++r)
                if (dm.url(r) == QLatin1String("http://old.example"))
                    dm.setCurrent(r);
            dm.deleteCurrent();
            if (atOnce) {
                dm.addSite(QStringLiteral("http://mine.example"), QStringLiteral("Mine"));
                // The list shows the other program's site too, and the cursor stays on ours.
                QCOMPARE(dm.count(), 3);
                QCOMPARE(dm.currentURL(), QStringLiteral("http://mine.example"));
            } else {
                dm.insert(QStringLiteral("http://mine.example"), QStringLiteral("Mine"));
            }
        }
        QCOMPARE(
            fileRecords().value(),
            (QList<SiteRecord>{{QStringLiteral("http://kept.example"), QStringLiteral("Kept")},
                               {QStringLiteral("http://admin.example"), QStringLiteral("Theirs")},
                               {QStringLiteral("http://mine.example"), QStringLiteral("Mine")}}));
        QVERIFY(!QFile::exists(QStringLiteral("Sites.cds.lock")));
    }

    void aChangedFileIsReadAgainWithThisRunsChangesOnTop()
    {
        folder->write(
            QStringLiteral("Sites.cds"),
            SitesFile::write({{QStringLiteral("http://a.example"), QStringLiteral("A")}}));
        ParentSiteList dm;
        dm.insert(QStringLiteral("http://unsaved.example"), QStringLiteral("Unsaved"));
        dm.reloadIfChangedOnDisk();
        QCOMPARE(column(dm, 0), (QStringList{QStringLiteral("http://a.example"),
                                             QStringLiteral("http://unsaved.example")}));
        addedByAnotherProgram(QStringLiteral("http://admin.example"));
        dm.reloadIfChangedOnDisk();
        QCOMPARE(column(dm, 1), (QStringList{QStringLiteral("A"), QStringLiteral("Theirs"),
                                             QStringLiteral("Unsaved")}));
        QVERIFY(dm.changed());
        // A file that cannot be read now changes nothing in the list.
        folder->write(QStringLiteral("Sites.cds"), "broken");
        dm.reloadIfChangedOnDisk();
        QCOMPARE(dm.count(), 3);
    }

    void firstRunWithoutFileWritesEmptyListAtEnd()
    {
        {
            ParentSiteList dm;
            dm.load();
            QVERIFY(dm.isEmpty());
            QCOMPARE(dm.current(), -1);
            QVERIFY(!QFile::exists(folder->file(QStringLiteral("Sites.cds"))));
        }
        QCOMPARE(folder->read(QStringLiteral("Sites.cds")), SitesFile::write({}));
        QVERIFY(notices->shown().isEmpty());
    }

    void modelShowsTwoNamedColumns()
    {
        ParentSiteList dm;
        QAbstractItemModelTester tester(dm.cdsSites(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModel *m = dm.cdsSites();
        QCOMPARE(m->objectName(), QStringLiteral("cdsSites"));
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Web Address"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QCOMPARE(m->headerData(0, Qt::Horizontal, ParentSiteModel::FieldNameRole).toString(),
                 QStringLiteral("cdsSitesURL"));
        QCOMPARE(m->headerData(1, Qt::Horizontal, ParentSiteModel::FieldNameRole).toString(),
                 QStringLiteral("cdsSitesTitle"));
        dm.insert(QStringLiteral("http://a.example/"), QStringLiteral("A"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("http://a.example/"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("A"));
        QVERIFY(m->flags(m->index(0, 1)).testFlag(Qt::ItemIsEditable));
    }

    void rowsFollowTheActiveIndex()
    {
        ParentSiteList dm;
        QAbstractItemModelTester tester(dm.cdsSites(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(dm.activeIndex(), ParentSiteList::SiteIndex::Title);
        dm.insert(QStringLiteral("http://c.example/"), QStringLiteral("banana"));
        dm.insert(QStringLiteral("http://a.example/"), QStringLiteral("Cherry"));
        dm.insert(QStringLiteral("http://d.example/page"), QString());
        dm.insert(QStringLiteral("http://b.example/"), QStringLiteral("Apple"));
        // Case-sensitive: capitals sort before small letters; the empty title comes first.
        QCOMPARE(column(dm, 1), (QStringList{QString(), QStringLiteral("Apple"),
                                             QStringLiteral("Cherry"), QStringLiteral("banana")}));
        dm.setCurrent(2);
        QCOMPARE(dm.currentTitle(), QStringLiteral("Cherry"));

        QSignalSpy moved(&dm, &ParentSiteList::currentChanged);
        dm.setActiveIndex(ParentSiteList::SiteIndex::URL);
        QCOMPARE(dm.activeIndex(), ParentSiteList::SiteIndex::URL);
        QCOMPARE(column(dm, 0), (QStringList{QStringLiteral("http://a.example/"),
                                             QStringLiteral("http://b.example/"),
                                             QStringLiteral("http://c.example/"),
                                             QStringLiteral("http://d.example/page")}));
        // The cursor stays on its record across the switch.
        QCOMPARE(dm.currentTitle(), QStringLiteral("Cherry"));
        QCOMPARE(dm.current(), 0);
        QCOMPARE(moved.size(), 1);
        dm.setActiveIndex(ParentSiteList::SiteIndex::Title);
        QCOMPARE(dm.currentTitle(), QStringLiteral("Cherry"));
    }

    // The table beside a plain list of its records, through random inserts, edits, deletes,
    // switches of the index and whole reads of the records (which tidy the table's store): the
    // same rows in the same order, by code unit whichever form a text is kept in.
    void tableFollowsAPlainListOfItsRecords()
    {
        ParentSiteModel table;
        QAbstractItemModelTester tester(&table,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        struct Plain {
            quint64 seq;
            SiteRecord record;
        };
        QList<Plain> plain;
        quint64 nextSeq = 0;
        const auto key = [&table](const SiteRecord &r) -> const QString & {
            return table.sortColumn() == ParentSiteModel::URLColumn ? r.url : r.title;
        };
        const auto sorted = [&] {
            QList<Plain> rows = plain;
            std::sort(rows.begin(), rows.end(), [&](const Plain &a, const Plain &b) {
                const int c = QString::compare(key(a.record), key(b.record), Qt::CaseSensitive);
                return c != 0 ? c < 0 : a.seq < b.seq;
            });
            return rows;
        };
        // One-byte units, the first two-byte ones, characters outside the BMP, an unpaired
        // surrogate, and units above the surrogates.
        const QStringList pieces{QStringLiteral("a"),          QStringLiteral("Z"),
                                 QStringLiteral("\u00E9"),     QStringLiteral("\u00FF"),
                                 QStringLiteral("\u0100"),     QStringLiteral("\u4E2D"),
                                 QStringLiteral("\U0001F600"), QString(QChar(0xD800)),
                                 QStringLiteral("\uFB00"),     QStringLiteral("http://")};
        QRandomGenerator random(7);
        const auto text = [&] {
            QString t;
            for (int n = int(random.bounded(5)); n > 0; --n)
                t += pieces.at(int(random.bounded(int(pieces.size()))));
            if (random.bounded(20) == 0)
                t += QString(300, QLatin1Char('x'));
            return t;
        };
        for (int step = 0; step < 600; ++step) {
            const QList<Plain> before = sorted();
            const int row = before.isEmpty() ? -1 : int(random.bounded(int(before.size())));
            switch (random.bounded(7)) {
            case 0:
            case 1:
            case 2: {
                const SiteRecord r{text(), text()};
                table.insert(r);
                plain.append({nextSeq++, {SitesFile::limit(r.url), SitesFile::limit(r.title)}});
                break;
            }
            case 3:
                if (row < 0)
                    break;
                table.remove(row);
                plain.removeIf([&](const Plain &p) { return p.seq == before.at(row).seq; });
                break;
            case 4: {
                if (row < 0)
                    break;
                const int column = int(random.bounded(2));
                const QString t = text();
                QVERIFY(table.setData(table.index(row, column), t));
                for (Plain &p : plain)
                    if (p.seq == before.at(row).seq)
                        (column == 0 ? p.record.url : p.record.title) = SitesFile::limit(t);
                break;
            }
            case 5:
                table.setSortColumn(table.sortColumn() == ParentSiteModel::URLColumn
                                        ? ParentSiteModel::TitleColumn
                                        : ParentSiteModel::URLColumn);
                break;
            default: {
                QList<SiteRecord> inOrder;
                for (const Plain &p : plain)
                    inOrder.append(p.record);
                QCOMPARE(table.records().toList(), inOrder);
            }
            }
            const QList<Plain> expected = sorted();
            QCOMPARE(table.rowCount(), int(expected.size()));
            for (int r = 0; r < table.rowCount(); ++r) {
                QCOMPARE(table.at(r), expected.at(r).record);
                QCOMPARE(table.index(r, 1).data().toString(), expected.at(r).record.title);
            }
            const QString probe = text();
            const auto below = std::count_if(expected.begin(), expected.end(), [&](const Plain &p) {
                return QString::compare(key(p.record), probe, Qt::CaseSensitive) < 0;
            });
            QCOMPARE(table.lowerBound(probe), int(below));
        }
        QVERIFY(plain.size() > 100);
    }

    void insertPutsCursorOnNewRecordAndCuts()
    {
        ParentSiteList dm;
        QAbstractItemModelTester tester(dm.cdsSites(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        dm.insert(QStringLiteral("http://m.example/"), QStringLiteral("M"));
        dm.insert(QStringLiteral("http://a.example/"), QStringLiteral("A"));
        QCOMPARE(dm.current(), 0);
        QCOMPARE(dm.currentURL(), QStringLiteral("http://a.example/"));
        const QString longAddress =
            QStringLiteral("http://long.example/") + QString(280, QLatin1Char('p'));
        QCOMPARE(longAddress.size(), 300);
        dm.insert(longAddress, QString(300, QLatin1Char('T')));
        QCOMPARE(dm.currentURL(), longAddress.left(255));
        QCOMPARE(dm.currentTitle(), QString(255, QLatin1Char('T')));
    }

    void startUpLoadReadsAFileChangedSinceCreation()
    {
        folder->write(
            QStringLiteral("Sites.cds"),
            SitesFile::write({{QStringLiteral("http://a.example"), QStringLiteral("A")}}));
        ParentSiteList dm;
        QCOMPARE(dm.count(), 1);
        // Unchanged since creation: the same records, the cursor on the first.
        dm.load();
        QCOMPARE(dm.count(), 1);
        QCOMPARE(dm.current(), 0);
        QCOMPARE(dm.url(0), QStringLiteral("http://a.example"));
        // Written by another program in between: read again.
        folder->write(
            QStringLiteral("Sites.cds"),
            SitesFile::write({{QStringLiteral("http://b.example"), QStringLiteral("B")},
                              {QStringLiteral("http://c.example"), QStringLiteral("C")}}));
        dm.load();
        QCOMPARE(dm.count(), 2);
        QCOMPARE(dm.url(0), QStringLiteral("http://b.example"));
    }

    // A list made from a read begun ahead is the list read at its creation: the same records
    // in the same order, the same cursor, the same message; a file written after the read began
    // is read again.
    void readAheadGivesTheListReadAtCreation_data()
    {
        QTest::addColumn<QByteArray>("atStart");
        QTest::addColumn<QByteArray>("writtenAfter");
        QTest::addColumn<QStringList>("byTitle"); // the addresses in title order
        QTest::addColumn<bool>("keptAside");
        const QByteArray three =
            SitesFile::write({{QStringLiteral("http://c.example/"), QStringLiteral("Same")},
                              {QStringLiteral("http://a.example/"), QStringLiteral("Zoo")},
                              {QStringLiteral("http://b.example/"), QStringLiteral("Same")}});
        const QByteArray one =
            SitesFile::write({{QStringLiteral("http://new.example/"), QStringLiteral("New one")}});
        // Equal titles keep the file's order.
        const QStringList sorted{QStringLiteral("http://c.example/"),
                                 QStringLiteral("http://b.example/"),
                                 QStringLiteral("http://a.example/")};
        QTest::newRow("no file") << QByteArray() << QByteArray() << QStringList() << false;
        QTest::newRow("records") << three << QByteArray() << sorted << false;
        QTest::newRow("damaged") << QByteArray("not a packet at all") << QByteArray()
                                 << QStringList() << true;
        QTest::newRow("written after the read began")
            << three << one << QStringList{QStringLiteral("http://new.example/")} << false;
        QTest::newRow("made after the read began") << QByteArray() << three << sorted << false;
    }
    void readAheadGivesTheListReadAtCreation()
    {
        QFETCH(QByteArray, atStart);
        QFETCH(QByteArray, writtenAfter);
        QFETCH(QStringList, byTitle);
        QFETCH(bool, keptAside);
        const QString file = QStringLiteral("Sites.cds");
        if (!atStart.isEmpty())
            folder->write(file, atStart);
        ParentSiteList::ReadAhead ahead = ParentSiteList::ReadAhead::start();
        if (!writtenAfter.isEmpty()) {
            QTest::qWait(50); // the read has usually ended; the list must not take it
            folder->write(file, writtenAfter);
        }
        std::optional<ParentSiteList> plain;
        if (!keptAside)
            plain.emplace(); // read at creation, for comparison
        ParentSiteList dm(nullptr, std::move(ahead));
        QCOMPARE(column(dm, 0), byTitle);
        dm.load(); // the start-up load finds nothing new
        QCOMPARE(column(dm, 0), byTitle);
        QCOMPARE(dm.current(), byTitle.isEmpty() ? -1 : 0);
        QVERIFY(!dm.changed());
        if (plain) {
            QCOMPARE(column(dm, 0), column(*plain, 0));
            QCOMPARE(column(dm, 1), column(*plain, 1));
            QVERIFY(dm.takeMessages().isEmpty());
        } else {
            QCOMPARE(dm.takeMessages().size(), 1);
            QCOMPARE(folder->read(QStringLiteral("Sites.cds.bad")), atStart);
        }
        // The address order is made from the same rows.
        dm.setActiveIndex(ParentSiteList::SiteIndex::URL);
        QStringList urls = byTitle;
        std::sort(urls.begin(), urls.end());
        QCOMPARE(column(dm, 0), urls);
    }

    void addSiteWritesAtOnce()
    {
        ParentSiteList dm;
        dm.load();
        const QString longAddress =
            QStringLiteral("http://long.example/") + QString(280, QLatin1Char('q'));
        dm.addSite(longAddress, QString());
        auto onDisk = fileRecords();
        QVERIFY(onDisk);
        QCOMPARE(onDisk->size(), 1);
        QCOMPARE(onDisk->at(0).url, longAddress.left(255));
        QCOMPARE(onDisk->at(0).title, QString());
        dm.addSite(QStringLiteral("http://same.example/"), QStringLiteral("Same"));
        dm.addSite(QStringLiteral("http://same.example/"), QStringLiteral("Same"));
        onDisk = fileRecords();
        QCOMPARE(onDisk->size(), 3);
        QCOMPARE(onDisk->at(1), onDisk->at(2));
        QCOMPARE(dm.count(), 3);
    }

    void insertedAndEditedRecordsReachTheNextRun()
    {
        {
            ParentSiteList dm;
            dm.load();
            dm.insert(QStringLiteral("http://b.example/"), QStringLiteral("Bee"));
            dm.insert(QStringLiteral("http://a.example/"), QStringLiteral("Ant"));
            QVERIFY(!QFile::exists(folder->file(QStringLiteral("Sites.cds"))));
            // An edit through the model, as the settings grid makes it: the record moves to
            // its place in the index and the cursor goes with it.
            QAbstractItemModelTester tester(dm.cdsSites(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            dm.setCurrent(0);
            QCOMPARE(dm.currentTitle(), QStringLiteral("Ant"));
            QAbstractItemModel *m = dm.cdsSites();
            QVERIFY(m->setData(m->index(0, 1),
                               QString(QStringLiteral("Zebra") + QString(300, QLatin1Char('!')))));
            QCOMPARE(dm.current(), 1);
            QCOMPARE(dm.currentTitle(), QStringLiteral("Zebra") + QString(250, QLatin1Char('!')));
            QCOMPARE(column(dm, 1).first(), QStringLiteral("Bee"));
            QVERIFY(m->setData(m->index(0, 0), QStringLiteral("http://bee.example/")));
            QCOMPARE(dm.url(0), QStringLiteral("http://bee.example/"));
        }
        ParentSiteList next;
        next.load();
        QCOMPARE(column(next, 0), (QStringList{QStringLiteral("http://bee.example/"),
                                               QStringLiteral("http://a.example/")}));
    }

    void unchangedRunLeavesTheFileAlone()
    {
        folder->write(QStringLiteral("Sites.cds"), olderFile());
        {
            ParentSiteList dm;
            dm.load();
            QCOMPARE(column(dm, 1), (QStringList{QStringLiteral("Art"), QStringLiteral("Zoo")}));
            QCOMPARE(dm.current(), 0);
            for (int r = 0; r <= dm.count(); ++r)
                dm.setCurrent(r);
            dm.findNearest(QStringLiteral("Z"));
            dm.setActiveIndex(ParentSiteList::SiteIndex::URL);
        }
        QCOMPARE(folder->read(QStringLiteral("Sites.cds")), olderFile());
        QVERIFY(notices->shown().isEmpty());
    }

    void loadReplacesTheTableAndIsNoChange()
    {
        ParentSiteList dm;
        dm.insert(QStringLiteral("http://gone.example/"), QStringLiteral("Gone"));
        folder->write(QStringLiteral("Sites.cds"), olderFile());
        dm.load();
        QCOMPARE(dm.count(), 2);
        QVERIFY(!dm.changed());
        dm.deleteCurrent();
        QVERIFY(dm.changed());
    }

    void deleteMovesCursorToNextRecord()
    {
        ParentSiteList dm;
        QAbstractItemModelTester tester(dm.cdsSites(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const char *t : {"A", "B", "C"})
            dm.insert(QStringLiteral("http://x/"), QLatin1String(t));
        dm.setCurrent(1);
        QSignalSpy changed(&dm, &ParentSiteList::currentChanged);
        dm.deleteCurrent();
        QCOMPARE(column(dm, 1), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        QCOMPARE(dm.currentTitle(), QStringLiteral("C"));
        QCOMPARE(changed.size(), 1);
        dm.deleteCurrent();
        QCOMPARE(dm.currentTitle(), QStringLiteral("A"));
        dm.deleteCurrent();
        QVERIFY(dm.isEmpty());
        QCOMPARE(dm.current(), -1);
        dm.deleteCurrent();
        QVERIFY(dm.isEmpty());
    }

    void scanWalksEveryRecordInIndexOrder()
    {
        ParentSiteList dm;
        dm.insert(QStringLiteral("http://two.example/"), QStringLiteral("2"));
        dm.insert(QStringLiteral("http://one.example/"), QStringLiteral("1"));
        QStringList seen;
        for (dm.setCurrent(0); dm.current() < dm.count(); dm.setCurrent(dm.current() + 1))
            seen.append(dm.currentURL());
        QCOMPARE(seen, (QStringList{QStringLiteral("http://one.example/"),
                                    QStringLiteral("http://two.example/")}));
        QCOMPARE(dm.current(), dm.count());
        QCOMPARE(dm.currentURL(), QString());
        dm.setCurrent(99);
        QCOMPARE(dm.current(), dm.count());
        dm.setCurrent(-7);
        QCOMPARE(dm.current(), -1);
    }

    void findNearest_data()
    {
        QTest::addColumn<bool>("byURL");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("equal title") << false << QStringLiteral("Sun") << QStringLiteral("Sun");
        QTest::newRow("first letters") << false << QStringLiteral("Su") << QStringLiteral("Sun");
        QTest::newRow("between two titles")
            << false << QStringLiteral("Sx") << QStringLiteral("Tree");
        QTest::newRow("small letter sorts after every capital")
            << false << QStringLiteral("s") << QStringLiteral("sea");
        QTest::newRow("after every title: the last")
            << false << QStringLiteral("zzz") << QStringLiteral("sea");
        QTest::newRow("empty text: the first") << false << QString() << QStringLiteral("Moon");
        QTest::newRow("address index")
            << true << QStringLiteral("http://t") << QStringLiteral("Tree");
    }
    void findNearest()
    {
        QFETCH(bool, byURL);
        QFETCH(QString, text);
        QFETCH(QString, expectedTitle);
        ParentSiteList dm;
        dm.insert(QStringLiteral("http://tree.example/"), QStringLiteral("Tree"));
        dm.insert(QStringLiteral("http://sun.example/"), QStringLiteral("Sun"));
        dm.insert(QStringLiteral("http://moon.example/"), QStringLiteral("Moon"));
        dm.insert(QStringLiteral("http://sea.example/"), QStringLiteral("sea"));
        dm.insert(QStringLiteral("http://sun.example/2"), QStringLiteral("Sunflower"));
        if (byURL)
            dm.setActiveIndex(ParentSiteList::SiteIndex::URL);
        dm.findNearest(text);
        QCOMPARE(dm.currentTitle(), expectedTitle);
    }

    void damagedFileIsMovedAsideAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = olderFile();
        QTest::newRow("wrong magic") << QByteArray("not a packet at all");
        QTest::newRow("version above 3") << SitesBytes{good}.put16(4, 4).b;
        QTest::newRow("cut short") << good.left(good.size() - 3);
        QTest::newRow("record count runs past the end") << SitesBytes{good}.put32(14, 500).b;
        QTest::newRow("value length runs past the end")
            << SitesBytes{good}.put16(int(good.size()) - 26, 999).b;
    }
    void damagedFileIsMovedAsideAndKept()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!SitesFile::read(bytes));
        // Two damaged files kept from earlier runs; the third is kept beside them.
        folder->write(QStringLiteral("Sites.cds.bad"), "an older damaged file");
        folder->write(QStringLiteral("Sites.cds.1.bad"), "another older damaged file");
        folder->write(QStringLiteral("Sites.cds"), bytes);
        const QString bad =
            QDir::toNativeSeparators(folder->file(QStringLiteral("Sites.cds.2.bad")));
        const QString message = QStringLiteral("The allowed sites could not be read from "
                                               "Sites.cds. The file was kept as ") +
                                bad + QStringLiteral(" and Wisplet goes on with an empty list.");
        {
            ParentSiteList dm;
            dm.load(); // the settings window's start-up load comes after the creation
            QVERIFY(dm.isEmpty());
            QCOMPARE(dm.takeMessages(), QStringList{message});
            QVERIFY(dm.takeMessages().isEmpty());
            QVERIFY(notices->texts().isEmpty()); // the window tells the parent
            QCOMPARE(folder->read(QStringLiteral("Sites.cds.2.bad")), bytes);
            QVERIFY(dm.addSite(QStringLiteral("http://new.example/"), QString()));
        }
        QCOMPARE(folder->read(QStringLiteral("Sites.cds.bad")),
                 QByteArray("an older damaged file"));
        QCOMPARE(folder->read(QStringLiteral("Sites.cds.1.bad")),
                 QByteArray("another older damaged file"));
        QCOMPARE(folder->read(QStringLiteral("Sites.cds.2.bad")), bytes);
        const auto now = fileRecords();
        QVERIFY(now);
        QCOMPARE(now->size(), 1);
    }

    void damagedFileThatCannotBeMovedIsNeverOverwritten()
    {
        const QByteArray damaged = olderFile().left(50);
        folder->write(QStringLiteral("Sites.cds"), damaged);
        {
            // A folder that takes no new names stops the move, whoever runs the test.
            std::optional<FrozenFolder> frozen(std::in_place, folder->path());
            if (!frozen->ok())
                QSKIP("this file system cannot keep new names out of a folder");
            ParentSiteList dm;
            dm.load(); // the start-up load reads the same file again
            frozen.reset();
            const QStringList messages = dm.takeMessages();
            QCOMPARE(messages.size(), 1); // once, though the file was read twice
            QVERIFY(messages.first().contains(QStringLiteral("could not be moved aside")));
            QString error;
            QVERIFY(!dm.addSite(QStringLiteral("http://x.example/"), QString(), &error));
            QCOMPARE(error, QStringLiteral("The allowed sites were not saved: Sites.cds could not "
                                           "be read and is kept as it is."));
            QCOMPARE(dm.count(), 1);
        }
        QCOMPARE(folder->read(QStringLiteral("Sites.cds")), damaged);
    }

    void failedWriteGoesToTheCallerAndKeepsTheRecord()
    {
        QDir(folder->path()).mkpath(QStringLiteral("gone"));
        QDir::setCurrent(folder->file(QStringLiteral("gone")));
        auto dm = std::make_unique<ParentSiteList>();
        dm->load();
        QVERIFY(QDir(folder->file(QStringLiteral("gone"))).removeRecursively());
        QString error;
        QVERIFY(!dm->addSite(QStringLiteral("http://x.example/"), QString(), &error));
        QVERIFY2(
            error.startsWith(QStringLiteral("Could not save the allowed sites to Sites.cds: ")),
            qPrintable(error));
        QCOMPARE(dm->count(), 1);
        QVERIFY(dm->changed());
        QVERIFY(!dm->saveChanges());
        // The end-of-run write fails the same way; nobody can be shown it then, so the next
        // start tells it, once.
        dm.reset();
        QVERIFY(notices->texts().isEmpty());
        QDir(folder->path()).mkpath(QStringLiteral("gone"));
        QDir::setCurrent(folder->file(QStringLiteral("gone")));
        {
            ParentSiteList next;
            const QStringList messages = next.takeMessages();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().startsWith(QStringLiteral(
                         "The changes to the allowed sites could not be saved when Wisplet was "
                         "last closed")),
                     qPrintable(messages.first()));
        }
        ParentSiteList later;
        QVERIFY(later.takeMessages().isEmpty());
        QDir::setCurrent(folder->path());
    }

    void anUnchangedListWhoseFileCannotBeCreatedLeavesNoNote()
    {
        // A missing file is written at the end as the empty list; when that fails nothing the
        // parent made is lost, so the next start has nothing to tell.
        QDir(folder->path()).mkpath(QStringLiteral("gone"));
        QDir::setCurrent(folder->file(QStringLiteral("gone")));
        {
            ParentSiteList dm;
            QVERIFY(QDir(folder->file(QStringLiteral("gone"))).removeRecursively());
        }
        QDir(folder->path()).mkpath(QStringLiteral("gone"));
        QDir::setCurrent(folder->file(QStringLiteral("gone")));
        ParentSiteList next;
        QVERIFY(next.takeMessages().isEmpty());
        QDir::setCurrent(folder->path());
    }
};

WISPLET_TEST_MAIN(TestParentSiteList)
#include "TestParentSiteList.moc"
