// The order of the classification: home page, then the parent's list, then the safe list.
#include "TestFolder.h"

#include "filter/SafeSites.h"
#include "filter/SiteClassifier.h"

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

        SafeSites sites;
        sites.assign(safe);
        const SiteClassifier classifier(home, parent, sites);
        const SiteClassifier::Coverage c = classifier.classify(address);
        QCOMPARE(c.source, source);
        QCOMPARE(c.covered(), source != Source::None);
        QCOMPARE(int(c.position), position);
        if (source == Source::ParentList)
            QCOMPARE(c.entry, parent.at(position));
        if (source == Source::SafeList)
            QCOMPARE(c.entry, safe.at(position));
    }
};

WISPLET_TEST_MAIN(TestSiteClassifier)
#include "TestSiteClassifier.moc"
