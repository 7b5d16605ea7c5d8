// What a completed download must be before it may replace the safe site list.
#include "TestFolder.h"

#include "update/DownloadedList.h"

#include <QApplication>
#include <QFile>
#include <QTest>

class TestDownloadedList : public QObject {
    Q_OBJECT

private slots:
    void refusal_data()
    {
        QTest::addColumn<quint32>("status");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("hasBody");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("refusal");

        const QString https = QStringLiteral("https://www.pellwick.com/portal/DWXSafeList.txt");
        const QByteArray list = "http://a.example/\r\nhttps://b.example/kids/\r\n";
        QTest::newRow("a list of sites") << quint32(200) << https << true << list << QString();
        QTest::newRow("about:blank beside the sites")
            << quint32(200) << https << true << QByteArray("about:blank\nhttp://a.example\n")
            << QString();
        QTest::newRow("blank lines between entries")
            << quint32(200) << https << true
            << QByteArray("http://a.example/\r\n\r\n \t\r\nftp://b.example\r\n") << QString();
        QTest::newRow("any 2xx status") << quint32(203) << https << true << list << QString();
        QTest::newRow("a NUL ends the list")
            << quint32(200) << https << true << QByteArray("http://a.example/\0<html>", 24)
            << QString();

        QTest::newRow("an error page with 500")
            << quint32(500) << https << true << list << QStringLiteral("server status 500");
        QTest::newRow("a redirect that was not followed")
            << quint32(302) << https << true << list << QStringLiteral("server status 302");
        QTest::newRow("no response at all")
            << quint32(0) << https << false << QByteArray() << QStringLiteral("server status 0");
        QTest::newRow("fetched over plain http")
            << quint32(200) << QStringLiteral("http://www.pellwick.com/portal/DWXSafeList.txt")
            << true << list << QStringLiteral("not fetched over https");
        QTest::newRow("no data stream")
            << quint32(200) << https << false << QByteArray() << QStringLiteral("empty body");
        QTest::newRow("an empty body")
            << quint32(200) << https << true << QByteArray() << QStringLiteral("empty body");
        QTest::newRow("blank lines only")
            << quint32(200) << https << true << QByteArray("\r\n  \r\n\t\r\n")
            << QStringLiteral("no entry");
        QTest::newRow("a captive portal's login page")
            << quint32(200) << https << true
            << QByteArray("<!DOCTYPE html>\n<html><body><form action=\"https://portal.example/"
                          "login\"></form></body></html>\n")
            << QStringLiteral("line 1 is not a site address");
        QTest::newRow("a host without a protocol")
            << quint32(200) << https << true << QByteArray("http://a.example/\r\nwww.b.example\r\n")
            << QStringLiteral("line 2 is not a site address");
        QTest::newRow("a protocol without a host")
            << quint32(200) << https << true << QByteArray("http://\r\n")
            << QStringLiteral("line 1 is not a site address");
        QTest::newRow("an address inside markup")
            << quint32(200) << https << true << QByteArray("<a href=\"http://a.example/\">\n")
            << QStringLiteral("line 1 is not a site address");
        QTest::newRow("a byte order mark before the list")
            << quint32(200) << https << true << QByteArray("\xEF\xBB\xBF") + list << QString();
        QTest::newRow("the last line cut off after its port")
            << quint32(200) << https << true
            << QByteArray("http://a.example/\r\nhttp://video.example:31299/")
            << QStringLiteral("the last line has no line break");
        QTest::newRow("a byte order mark inside the list")
            << quint32(200) << https << true
            << QByteArray("http://a.example/\r\n\xEF\xBB\xBFhttp://b.example/\r\n")
            << QStringLiteral("line 2 is not a site address");
        QTest::newRow("a javascript address")
            << quint32(200) << https << true << QByteArray("javascript:alert(1)\n")
            << QStringLiteral("line 1 is not a site address");
    }

    void refusal()
    {
        QFETCH(quint32, status);
        QFETCH(QString, source);
        QFETCH(bool, hasBody);
        QFETCH(QByteArray, body);
        QTEST(DownloadedList::refusal(status, QUrl(source), hasBody, body), "refusal");
    }

    void anUnprovenEndIsRefusedBeforeTheBody()
    {
        const QUrl https(QStringLiteral("https://www.pellwick.com/portal/DWXSafeList.txt"));
        QCOMPARE(DownloadedList::refusal(200, https, true, "http://a.example/\r\n", false),
                 QStringLiteral("the end of the body is not proven"));
        QCOMPARE(DownloadedList::refusal(404, https, true, "http://a.example/\r\n", false),
                 QStringLiteral("server status 404"));
    }

    void checkAndSaveWritesTheListAndRemovesTheBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("file"); // empty: the old file stays
        QTest::newRow("a list with a byte order mark")
            << QByteArray("\xEF\xBB\xBFhttp://a.example/\nhttps://b.example/kids\n") << QString()
            << QByteArray("http://a.example/\r\nhttps://b.example/kids\r\n");
        QTest::newRow("a login page")
            << QByteArray("<html>log in</html>\n") << QStringLiteral("line 1 is not a site address")
            << QByteArray();
    }

    void checkAndSaveWritesTheListAndRemovesTheBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, file);
        TestFolder folder;
        folder.write(QStringLiteral("body"), body);
        folder.write(QStringLiteral("list"), "http://old.example/\r\n");
        const DownloadedList::Outcome out = DownloadedList::checkAndSave(
            folder.file(QStringLiteral("body")), folder.file(QStringLiteral("list")));
        QTEST(out.refusal, "refusal");
        QCOMPARE(out.bodySize, qint64(body.size()));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("body"))));
        QCOMPARE(out.saved, !file.isEmpty());
        QCOMPARE(folder.read(QStringLiteral("list")),
                 file.isEmpty() ? QByteArray("http://old.example/\r\n") : file);
        QCOMPARE(out.list.size(), file.isEmpty() ? 0 : 2);
        if (!file.isEmpty())
            QVERIFY(out.list.firstCovering(QStringLiteral("https://b.example/kids/page")) == 1);
    }
};

WISPLET_TEST_MAIN(TestDownloadedList)
#include "TestDownloadedList.moc"
