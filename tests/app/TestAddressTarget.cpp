// What the address box's text opens, without a window: search words or a web address.
#include "TestFolder.h"

#include "app/AddressTarget.h"

#include <QApplication>
#include <QTest>

namespace {
QString search(const QString &encodedWords)
{
    return QStringLiteral("https://www.google.com/search?&safe=vss&q=") + encodedWords;
}

const QString prompt = QStringLiteral("Enter search words or website here");
} // namespace

class TestAddressTarget : public QObject {
    Q_OBJECT

private slots:
    void forText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words with blanks") << QStringLiteral("red fish blue fish")
                                           << search(QStringLiteral("red%20fish%20blue%20fish"));
        QTest::newRow("ampersand cannot turn safe search off")
            << QStringLiteral("cats&safe=off") << search(QStringLiteral("cats%26safe%3Doff"));
        QTest::newRow("ampersand cannot change the search kind")
            << QStringLiteral("cats&safe=images") << search(QStringLiteral("cats%26safe%3Dimages"));
        QTest::newRow("equals sign alone")
            << QStringLiteral("a=b") << search(QStringLiteral("a%3Db"));
        QTest::newRow("plus and hash are words too")
            << QStringLiteral("c++ #1") << search(QStringLiteral("c%2B%2B%20%231"));
        QTest::newRow("accented words")
            << QStringLiteral("Käse über") << search(QStringLiteral("K%C3%A4se%20%C3%BCber"));
        QTest::newRow("words in another script")
            << QStringLiteral("小猫") << search(QStringLiteral("%E5%B0%8F%E7%8C%AB"));
        QTest::newRow("blanks around words are kept")
            << QStringLiteral("  moon  ") << search(QStringLiteral("%20%20moon%20%20"));
        QTest::newRow("bare host name is searched for")
            << QStringLiteral("pbskids.org") << search(QStringLiteral("pbskids.org"));
        QTest::newRow("address without :// is searched for")
            << QStringLiteral("mailto:a@b.org") << search(QStringLiteral("mailto%3Aa%40b.org"));
        QTest::newRow("single word")
            << QStringLiteral("dinosaurs") << search(QStringLiteral("dinosaurs"));
        QTest::newRow("www. text gets http in front")
            << QStringLiteral("www.example.com") << QStringLiteral("http://www.example.com/");
        QTest::newRow("www. text with a blank after the host")
            << QStringLiteral("www.kids.example ") << QStringLiteral("http://www.kids.example/");
        QTest::newRow("www. text with blanks and a tab around it")
            << QStringLiteral(" \twww.kids.example/games  ")
            << QStringLiteral("http://www.kids.example/games");
        QTest::newRow("blanks inside the host make search words")
            << QStringLiteral("www.cats and dogs")
            << search(QStringLiteral("www.cats%20and%20dogs"));
        QTest::newRow("a blank in the path stays an address")
            << QStringLiteral("www.kids.example/our games")
            << QStringLiteral("http://www.kids.example/our games");
        QTest::newRow("full address with a blank after it")
            << QStringLiteral("https://kids.example/a?b=1 ")
            << QStringLiteral("https://kids.example/a?b=1");
        QTest::newRow("full address with a blank inside the host")
            << QStringLiteral("http://kids example.org/")
            << search(QStringLiteral("http%3A%2F%2Fkids%20example.org%2F"));
        QTest::newRow("full address whose port is no number")
            << QStringLiteral("http://kids.example:games/")
            << search(QStringLiteral("http%3A%2F%2Fkids.example%3Agames%2F"));
        QTest::newRow("no host") << QStringLiteral("http:///path")
                                 << search(QStringLiteral("http%3A%2F%2F%2Fpath"));
        // The engine lowers the host's case itself (TestToolbar shows the address it receives).
        QTest::newRow("WWW. in capitals too") << QStringLiteral("WWW.example.com/Page.html")
                                              << QStringLiteral("http://WWW.example.com/Page.html");
        QTest::newRow("full address with path and parameters")
            << QStringLiteral("http://kids.example.org/games/list.php?level=2&sort=new")
            << QStringLiteral("http://kids.example.org/games/list.php?level=2&sort=new");
        QTest::newRow("https address with host only")
            << QStringLiteral("https://kids.example.org")
            << QStringLiteral("https://kids.example.org/");
        QTest::newRow("the prompt searches no words") << prompt << search(QString());
        QTest::newRow("the prompt with blanks around it searches no words")
            << QStringLiteral("  ") + prompt + QStringLiteral(" ") << search(QString());
        QTest::newRow("the start-up text is searched for")
            << QStringLiteral(" Enter search words or a website here")
            << search(QStringLiteral("%20Enter%20search%20words%20or%20a%20website%20here"));
        QTest::newRow("no text searches no words") << QString() << search(QString());
    }

    void forText()
    {
        QFETCH(QString, text);
        QTEST(AddressTarget::forText(text, prompt), "expected");
    }
};

WISPLET_TEST_MAIN(TestAddressTarget)
#include "TestAddressTarget.moc"
