// A run's own changes to the parent's list, applied to Sites.cds as it is at the moment of
// writing, so that another program's changes made meanwhile are kept.
#include "TestFolder.h"

#include "parent/SiteChanges.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

using Records = QList<SiteRecord>;
Q_DECLARE_METATYPE(SiteRecord)

namespace {
SiteRecord r(const char *url, const char *title = "")
{
    return {QString::fromUtf8(url), QString::fromUtf8(title)};
}
} // namespace

class TestSiteChanges : public QObject {
    Q_OBJECT

private slots:
    void changesBetweenTwoLists_data()
    {
        QTest::addColumn<Records>("before");
        QTest::addColumn<Records>("after");
        QTest::addColumn<Records>("added");
        QTest::addColumn<Records>("removed");
        QTest::newRow("nothing changed, other order")
            << Records{r("a"), r("b")} << Records{r("b"), r("a")} << Records{} << Records{};
        QTest::newRow("one added")
            << Records{r("a")} << Records{r("a"), r("b", "B")} << Records{r("b", "B")} << Records{};
        QTest::newRow("one of two equal records deleted")
            << Records{r("a"), r("a")} << Records{r("a")} << Records{} << Records{r("a")};
        QTest::newRow("a title edited is one removed and one added")
            << Records{r("a", "Old")} << Records{r("a", "New")} << Records{r("a", "New")}
            << Records{r("a", "Old")};
        QTest::newRow("a second equal record added")
            << Records{r("a")} << Records{r("a"), r("a")} << Records{r("a")} << Records{};
    }
    void changesBetweenTwoLists()
    {
        QFETCH(Records, before);
        QFETCH(Records, after);
        QFETCH(Records, added);
        QFETCH(Records, removed);
        const SiteChanges c =
            SiteChanges::between(SiteRecordStore::from(before), SiteRecordStore::from(after));
        QCOMPARE(c.added(), added);
        QCOMPARE(c.removed(), removed);
        // Applied to the list they came from, they give the same records.
        Records applied = c.appliedTo(SiteRecordStore::from(before)).toList();
        Records expected = after;
        const auto byText = [](const SiteRecord &x, const SiteRecord &y) {
            return std::pair(x.url, x.title) < std::pair(y.url, y.title);
        };
        std::sort(applied.begin(), applied.end(), byText);
        std::sort(expected.begin(), expected.end(), byText);
        QCOMPARE(applied, expected);
    }

    void changesApplyToWhatAnotherWriterLeft_data()
    {
        QTest::addColumn<Records>("disk");
        QTest::addColumn<Records>("added");
        QTest::addColumn<Records>("removed");
        QTest::addColumn<Records>("result");
        QTest::newRow("another program added a site")
            << Records{r("a"), r("theirs")} << Records{r("mine")} << Records{}
            << Records{r("a"), r("theirs"), r("mine")};
        QTest::newRow("a record removed here and there is removed once")
            << Records{r("b")} << Records{} << Records{r("a")} << Records{r("b")};
        QTest::newRow("one of two equal records removed")
            << Records{r("a"), r("a")} << Records{} << Records{r("a")} << Records{r("a")};
        QTest::newRow("a value over 255 characters is cut")
            << Records{} << Records{{QString(300, QLatin1Char('x')), QStringLiteral("T")}}
            << Records{} << Records{{QString(255, QLatin1Char('x')), QStringLiteral("T")}};
    }
    void changesApplyToWhatAnotherWriterLeft()
    {
        QFETCH(Records, disk);
        QFETCH(Records, added);
        QFETCH(Records, removed);
        QFETCH(Records, result);
        SiteChanges c;
        for (const auto &x : added)
            c.add(x);
        for (const auto &x : removed)
            c.remove(x);
        TestFolder folder;
        folder.write(QStringLiteral("Sites.cds"), SitesFile::write(disk));
        QString error;
        const auto written = c.applyToFile(folder.file(QStringLiteral("Sites.cds")), &error);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(written->toList(), result);
        QCOMPARE(SitesFile::read(folder.read(QStringLiteral("Sites.cds"))).value(), result);
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Sites.cds.lock"))));
    }

    void aMissingFileIsAnEmptyList()
    {
        TestFolder folder;
        SiteChanges c;
        c.add(r("http://kids.example", "Kids"));
        QString error;
        QVERIFY(c.applyToFile(folder.file(QStringLiteral("Sites.cds")), &error));
        QCOMPARE(SitesFile::read(folder.read(QStringLiteral("Sites.cds"))).value(),
                 Records{r("http://kids.example", "Kids")});
    }

    void aDamagedFileIsNeverOverwritten()
    {
        TestFolder folder;
        folder.write(QStringLiteral("Sites.cds"), "not a site list at all");
        SiteChanges c;
        c.add(r("http://kids.example"));
        QString error;
        QVERIFY(!c.applyToFile(folder.file(QStringLiteral("Sites.cds")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(folder.read(QStringLiteral("Sites.cds")), QByteArray("not a site list at all"));
    }
};

QTEST_GUILESS_MAIN(TestSiteChanges)
#include "TestSiteChanges.moc"
