// The daily update as root runs it for the protected installation: one download from the
// loopback server over https, then in each data folder the backup and the new list, or the
// backup restored, and the outcome kept for wisplet-admin status.
#include "FolderFixture.h"
#include "LoopbackServer.h"

#include "platform/Brand.h"
#include "platform/HttpBinding.h"
#include "update/SafeListRefresh.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(LoopbackServer::Reply)

namespace {
const QByteArray oldFile = "about:blank\r\nhttp://old.example/\r\n";
const QByteArray newList = "about:blank\nhttp://new.example/\n";
const QByteArray newFile = "about:blank\r\nhttp://new.example/\r\n";
} // namespace

class TestSafeListRefresh : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> server;

private slots:
    void init()
    {
        openFolder();
        server = std::make_unique<LoopbackServer>();
        server->enableTls();
        HttpBinding::addTrustedCertificates(LoopbackServer::testAuthority());
        Brand::setSafeListUrlForTests(server->url(QStringLiteral("/portal/DWXSafeList.txt")));
    }
    void cleanup()
    {
        Brand::setSafeListUrlForTests(QString());
        HttpBinding::clearTrustedCertificates();
        server.reset();
        closeFolder();
    }

    void aGoodListReplacesEveryFolderAndKeepsTheOldOne()
    {
        server->route("/portal/DWXSafeList.txt", LoopbackServer::textReply(newList));
        QString why;
        const auto lines = SafeListRefresh::download(&why);
        QVERIFY2(lines, qPrintable(why));
        QCOMPARE(server->requestCount("/portal/DWXSafeList.txt"), 1);
        for (const char *child : {"anna", "ben"}) {
            const QString dir = folder->file(QString::fromLatin1(child));
            QVERIFY(QDir().mkdir(dir));
            folder->write(QString::fromLatin1(child) + QStringLiteral("/DWXSafeSites.txt"),
                          oldFile);
            const auto r = SafeListRefresh::apply(dir, lines, why);
            QVERIFY(r.ok);
            QCOMPARE(folder->read(QString::fromLatin1(child) + QStringLiteral("/DWXSafeSites.txt")),
                     newFile);
            QCOMPARE(
                folder->read(QString::fromLatin1(child) + QStringLiteral("/DWXSafeSites.txt.bak")),
                oldFile);
            QVERIFY(SafeListRefresh::lastResult(dir).endsWith(QStringLiteral("updated, 2 lines")));
        }
    }

    void aRefusedDownloadRestoresTheBackupAndSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a login page with success") << 200 << QByteArray("<html>Sign in</html>\n");
        QTest::newRow("not found") << 404 << QByteArray("no");
        QTest::newRow("server error") << 500 << newList;
        QTest::newRow("an empty body") << 200 << QByteArray();
    }
    void aRefusedDownloadRestoresTheBackupAndSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        server->route("/portal/DWXSafeList.txt", LoopbackServer::textReply(body, status));
        folder->write(QStringLiteral("DWXSafeSites.txt"), oldFile);
        QString why;
        const auto lines = SafeListRefresh::download(&why);
        QVERIFY(!lines);
        QVERIFY(!why.isEmpty());
        const auto r = SafeListRefresh::apply(folder->path(), lines, why);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith(QStringLiteral("Couldn't download safe list from DWX.")),
                 qPrintable(r.message));
        QCOMPARE(folder->read(QStringLiteral("DWXSafeSites.txt")), oldFile);
        QVERIFY(SafeListRefresh::lastResult(folder->path()).contains(why));
    }

    // The faults the browser's updater holds against hold here too.
    void faultyServersAndFoldersLeaveTheRightList_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<int>(
            "setup"); // 0 a list, 1 only an old backup, 2 the backup cannot be made
        QTest::addColumn<QByteArray>("listAfter"); // empty: no list file
        QTest::addColumn<QString>("told");
        LoopbackServer::Reply cut = LoopbackServer::textReply(
            "http://a.example/\r\nhttp://video.example:31299/videos/\r\n");
        cut.omitLength = true;
        cut.cutAfterBytes = 46;
        cut.closeWithoutTlsClose = true;
        QTest::newRow("cut without length")
            << cut << 0 << oldFile << QStringLiteral("the end of the body is not proven");
        QTest::newRow("a byte order mark") << LoopbackServer::textReply("\xEF\xBB\xBF" + newList)
                                           << 0 << newFile << QStringLiteral("updated, 2 lines");
        QTest::newRow("the backup cannot be made")
            << LoopbackServer::textReply(newList) << 2 << oldFile
            << QStringLiteral("An error occurred copying DWXSafeSites.txt to DWXSafeSites.txt.bak");
        QTest::newRow("an old backup is never brought back")
            << LoopbackServer::textReply("busy", 503) << 1 << QByteArray()
            << QStringLiteral("server status 503");
    }
    void faultyServersAndFoldersLeaveTheRightList()
    {
        QFETCH(LoopbackServer::Reply, reply);
        QFETCH(int, setup);
        QFETCH(QByteArray, listAfter);
        server->route("/portal/DWXSafeList.txt", reply);
        if (setup == 1)
            folder->write(QStringLiteral("DWXSafeSites.txt.bak"), "http://stale.example/\r\n");
        else
            folder->write(QStringLiteral("DWXSafeSites.txt"), oldFile);
        if (setup == 2)
            QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("DWXSafeSites.txt.bak")));
        QString why;
        const auto lines = SafeListRefresh::download(&why);
        const auto r = SafeListRefresh::apply(folder->path(), lines, why);
        QFETCH(QString, told);
        QVERIFY2(r.message.contains(told), qPrintable(r.message));
        QCOMPARE(r.ok, listAfter == newFile);
        QCOMPARE(QFile::exists(folder->file(QStringLiteral("DWXSafeSites.txt"))),
                 !listAfter.isEmpty());
        if (!listAfter.isEmpty())
            QCOMPARE(folder->read(QStringLiteral("DWXSafeSites.txt")), listAfter);
    }

    void withoutAnyListNothingIsMadeUp()
    {
        QCOMPARE(SafeListRefresh::lastResult(folder->path()), QStringLiteral("never"));
        const auto r =
            SafeListRefresh::apply(folder->path(), std::nullopt, QStringLiteral("offline"));
        QVERIFY(!r.ok);
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("DWXSafeSites.txt"))));
    }
};

WISPLET_TEST_MAIN(TestSafeListRefresh)
#include "TestSafeListRefresh.moc"
