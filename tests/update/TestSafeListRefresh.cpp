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
            folder->write(QString::fromLatin1(child) + QStringLiteral("/DWXSafeSites.txt"), oldFile);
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

    void withoutAnyListNothingIsMadeUp()
    {
        QCOMPARE(SafeListRefresh::lastResult(folder->path()), QStringLiteral("never"));
        const auto r = SafeListRefresh::apply(folder->path(), std::nullopt,
                                              QStringLiteral("offline"));
        QVERIFY(!r.ok);
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("DWXSafeSites.txt"))));
    }
};

WISPLET_TEST_MAIN(TestSafeListRefresh)
#include "TestSafeListRefresh.moc"
