// The order of the classification: home page, then the parent's list, then the safe list.
#include "TestFolder.h"

#include "filter/ParentListIndex.h"
#include "filter/SafeSites.h"
#include "filter/SiteClassifier.h"
#include "parent/ParentSiteList.h"
#include "parent/ParentSiteModel.h"
#include "parent/SiteChanges.h"

#include <QTest>

using Source = SiteClassifier::Source;
Q_DECLARE_METATYPE(SiteClassifier::Source)

class TestSiteClassifier : public QObject {
    Q_OBJECT

    const QString home = QStringLiteral("http://start.example/");
    const QStringList parent{QStringLiteral("http://games.example/puzzles"), QStringLiteral(""),
                             QStringLiteral("http://games.example"),
                             QStringLiteral("http://both.example")};
    const QStringList safe{
        QStringLiteral("about:blank"), QStringLiteral("   "), QStringLiteral("http://both.example"),
        QStringLiteral("http://start.example"), QStringLiteral("http://zoo.example/animals/")};

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("position");

        auto row = [](const char *name, const char *address, Source source, int position) {
            QTest::newRow(name) << QString::fromUtf8(address) << source << position;
        };
        row("the home page itself", "http://start.example/", Source::HomePage, -1);
        row("home page in other letter case needs a list", "http://START.example/",
            Source::SafeList, 3);
        row("home page with an extra slash needs a list", "http://start.example//",
            Source::SafeList, 3);
        row("first covering record of the parent's list", "http://games.example/puzzles/1",
            Source::ParentList, 0);
        row("later record of the parent's list", "http://games.example/chess", Source::ParentList,
            2);
        row("parent's list is asked before the safe list", "http://both.example/x",
            Source::ParentList, 3);
        row("safe list", "http://zoo.example/animals/lion", Source::SafeList, 4);
        row("plain entry of the safe list", "about:blank", Source::SafeList, 0);
        row("no list covers it", "http://zoo.example/shop", Source::None, -1);
        row("blank entries cover nothing", "http://unknown.example/", Source::None, -1);
    }

    void classify()
    {
        QFETCH(QString, address);
        QFETCH(Source, source);
        QFETCH(int, position);

        // Titles in the order of the list, which the table keeps by title.
        ParentSiteModel table;
        QList<SiteRecord> records;
        for (qsizetype i = 0; i < parent.size(); ++i)
            records.append({parent.at(i), QString(QChar(char16_t(u'a' + i)))});
        table.setRecords(records);
        const ParentListIndex parentIndex(table);
        SafeSites sites;
        sites.assign(safe);
        SiteClassifier classifier(home, &parentIndex, sites);
        int safeListAsked = 0;
        classifier.setBeforeSafeList([&] { ++safeListAsked; });
        const SiteClassifier::Coverage c = classifier.classify(address);
        QCOMPARE(c.source, source);
        // The safe list is made ready only for what neither the home page nor the parent covers.
        QCOMPARE(safeListAsked, source == Source::HomePage || source == Source::ParentList ? 0 : 1);
        QCOMPARE(c.covered(), source != Source::None);
        QCOMPARE(int(c.position), position);
        if (source == Source::ParentList)
            QCOMPARE(c.entry, parent.at(position));
        if (source == Source::SafeList)
            QCOMPARE(c.entry, safe.at(position));
    }

    void aSiteAddedToSitesCdsMeanwhileIsCoveredAfterTheReread()
    {
        // The filter re-reads Sites.cds before it classifies, so wisplet-admin's site counts at
        // the next address.
        TestFolder folder;
        ParentSiteList list;
        const SafeSites none;
        const auto classify = [&] {
            list.reloadIfChangedOnDisk();
            return SiteClassifier(home, &ParentListIndex::of(list), none)
                .classify(QStringLiteral("http://admin.example/page"))
                .source;
        };
        QCOMPARE(classify(), Source::None);
        SiteChanges theirs;
        theirs.add({QStringLiteral("http://admin.example"), QStringLiteral("Theirs")});
        QString error;
        QVERIFY2(theirs.applyToFile(ParentSiteList::fileName(), &error), qPrintable(error));
        QCOMPARE(classify(), Source::ParentList);
    }

    void withoutParentList()
    {
        SafeSites sites;
        sites.assign(safe);
        sites.append(QStringLiteral("http://approved.example"));
        const SiteClassifier classifier(home, nullptr, sites);
        QCOMPARE(classifier.classify(QStringLiteral("http://games.example/")).source, Source::None);
        const SiteClassifier::Coverage c =
            classifier.classify(QStringLiteral("http://approved.example/page"));
        QCOMPARE(c.source, Source::SafeList);
        QCOMPARE(int(c.position), safe.size());
        QCOMPARE(c.entry, QStringLiteral("http://approved.example"));
    }

    void approvalsOfTheRunComeAfterTheLists()
    {
        SafeSites sites;
        sites.assign(safe);
        SafeSites run;
        run.append(QStringLiteral("http://zoo.example"));
        SafeSites pages;
        pages.append(QStringLiteral("http://shop.example/one"));
        SiteClassifier classifier(home, nullptr, sites);
        classifier.addApprovals(run);
        classifier.addApprovals(pages);
        // The safe list's own entry is reported before the approval that also covers it.
        QCOMPARE(classifier.classify(QStringLiteral("http://zoo.example/animals/x")).source,
                 Source::SafeList);
        SiteClassifier::Coverage c = classifier.classify(QStringLiteral("http://zoo.example/shop"));
        QCOMPARE(c.source, Source::Approved);
        QCOMPARE(int(c.position), 0);
        QCOMPARE(c.entry, QStringLiteral("http://zoo.example"));
        c = classifier.classify(QStringLiteral("http://shop.example/one"));
        QCOMPARE(c.source, Source::Approved);
        QCOMPARE(int(c.position), 1);
        QCOMPARE(classifier.classify(QStringLiteral("http://shop.example/two")).source,
                 Source::None);
    }
};

WISPLET_TEST_MAIN(TestSiteClassifier)
#include "TestSiteClassifier.moc"
