// The daily safe list update of a browser window, end to end: the real component fetches the
// list over https from the loopback server, with real files in a test folder, the notices
// answered by the recorder, the clock and the network state set by the test.
#include "FileSizeLimit.h"
#include "FolderFixture.h"
#include "LoopbackServer.h"
#include "SettableClock.h"
#include "SettableNetwork.h"

#include "filter/ui/FilteredWindow.h"
#include "platform/Brand.h"
#include "platform/Failure.h"
#include "platform/FileTimes.h"
#include "platform/HttpBinding.h"
#include "update/Download.h"
#include "update/SafeListAge.h"
#include "update/ui/DownloadProgressWindow.h"
#include "update/ui/SafeListUpdater.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(LoopbackServer::Reply)

namespace {

// A browser window as the updater sees it: its list, its two flags and its trace.
class ListWindow : public FilteredWindow {
public:
    QWidget widget;
    QStringList log;
    SafeSites list;
    SafeSites approvals;

    SafeSites &safeSites() override { return list; }
    SafeSites &runApprovals() override { return approvals; }

    WebView *browser() override { return nullptr; }
    QWidget *windowWidget() override { return &widget; }
    QWidget *mainWindowWidget() { return &widget; }
    FilteredWindow *newPopup(bool) override { return nullptr; }
    void showPopup() override {}
    void closeWindow() override {}
    void showPageEnded() override {}
    void logEvent(const QString &text) override
    {
        log.append(text);
        if (onLog)
            onLog(text);
    }
    std::function<void(const QString &)> onLog;
};

// The peak resident memory of this process in kB since the last reset.
qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new peak from the memory in use now.
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

const QString listName = QStringLiteral("DWXSafeSites.txt");
const QString backupName = QStringLiteral("DWXSafeSites.txt.bak");
const QString okToUpdate = QStringLiteral("OK to update the latest Safe Site List from Pellwick?");
const QString couldNotDownload = QStringLiteral("Couldn't download safe list from DWX.");
const QString unable = QStringLiteral(" Unable to download the dwxSafeSiteList at this time.");
const QString offline =
    QStringLiteral("Sorry, cannot update Safe Site List. Please check internet connection.");
const QString couldNotSave = QStringLiteral("Could not save the Pellwick safe site list.");

const QByteArray oldList = "http://old.example/\r\nhttps://old.example/kids/\r\n";
const QStringList oldEntries{QStringLiteral("http://old.example/"),
                             QStringLiteral("https://old.example/kids/")};
const QByteArray newList = "about:blank\nhttp://new.example/\nhttps://kids.example/path\n";
const QByteArray newFile = "about:blank\r\nhttp://new.example/\r\nhttps://kids.example/path\r\n";
const QStringList newEntries{QStringLiteral("about:blank"), QStringLiteral("http://new.example/"),
                             QStringLiteral("https://kids.example/path")};

} // namespace

class TestSafeListUpdater : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<SettableClock> clock;
    std::unique_ptr<SettableNetwork> network;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<ListWindow> window;
    std::unique_ptr<SafeListUpdater> updater;
    DownloadProgressWindow *progressWindow = nullptr;

    void useServer(LoopbackServer *s)
    {
        Brand::setSafeListUrlForTests(s->url(QStringLiteral("/portal/DWXSafeList.txt")));
    }

    void serveList(const LoopbackServer::Reply &reply)
    {
        server->route("/portal/DWXSafeList.txt", reply);
    }

    // A list file written yesterday, and the window's list loaded from it.
    void haveOldList()
    {
        folder->write(listName, oldList);
        QVERIFY(FileTimes::setLastModified(folder->file(listName), clock->now().addDays(-1)));
        window->safeSites().assign(oldEntries);
    }

    // Waits until the update has ended and each of its transfers is deleted, then runs what is
    // still queued: a deleted transfer reports nothing, so anything reported twice would be here
    // by then.
    bool updateEnded(SafeListUpdater &u, FilteredWindow &w)
    {
        QList<QPointer<Download>> seen;
        const bool ended = QTest::qWaitFor(
            [&] {
                for (Download *t : u.downloader().transfers())
                    if (!seen.contains(t))
                        seen.append(t);
                return !w.updateInProgress() && u.downloader().transfers().isEmpty() &&
                       std::all_of(seen.cbegin(), seen.cend(),
                                   [](const QPointer<Download> &t) { return t.isNull(); });
            },
            15000);
        QCoreApplication::processEvents();
        return ended && !w.updateInProgress() && u.downloader().transfers().isEmpty();
    }
    bool updateEnded() { return updateEnded(*updater, *window); }

    int requestsForTheList() const { return server->requestCount("/portal/DWXSafeList.txt"); }

private slots:
    void init()
    {
        openFolder();
        clock = std::make_unique<SettableClock>();
        network = std::make_unique<SettableNetwork>();
        server = std::make_unique<LoopbackServer>();
        server->enableTls();
        // The test's own authority, trusted by this test alone (cleanup withdraws it).
        HttpBinding::addTrustedCertificates(LoopbackServer::testAuthority());
        useServer(server.get());
        progressWindow = new DownloadProgressWindow;
        window = std::make_unique<ListWindow>();
        updater = std::make_unique<SafeListUpdater>(*window);
        updater->setProgressWindow(progressWindow);
    }

    void cleanup()
    {
        updater.reset();
        window.reset();
        delete progressWindow;
        progressWindow = nullptr;
        Brand::setSafeListUrlForTests(QString());
        HttpBinding::clearTrustedCertificates();
        server.reset();
        network.reset();
        clock.reset();
        closeFolder();
    }

    void listAgeDecidesTheQuestion_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("written"); // seconds after today's 00:00:00
        QTest::addColumn<bool>("asked");
        QTest::newRow("written yesterday at 23:59:59 is old") << true << -1 << true;
        QTest::newRow("written today at 00:00:00 is not old") << true << 0 << false;
        QTest::newRow("written today at noon is not old") << true << 12 * 3600 << false;
        QTest::newRow("missing is old") << false << 0 << true;
    }

    void listAgeDecidesTheQuestion()
    {
        QFETCH(bool, exists);
        QFETCH(int, written);
        QFETCH(bool, asked);
        const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
        clock->set(midnight.addSecs(13 * 3600));
        if (exists) {
            folder->write(listName, oldList);
            QVERIFY(FileTimes::setLastModified(folder->file(listName), midnight.addSecs(written)));
        }
        updater->checkSafeListUpdate();
        QCOMPARE(notices->count(okToUpdate), asked ? 1 : 0);
        if (asked)
            QCOMPARE(notices->shown().first().caption, QStringLiteral("Download Update File"));
        QVERIFY(window->updateChecked());
        QVERIFY(!window->updateInProgress());
        QCOMPARE(requestsForTheList(), 0); // the recorder answers No
    }

    void answeringNoChangesNothing()
    {
        haveOldList();
        updater->checkSafeListUpdate();
        QCOMPARE(notices->texts(), QStringList{okToUpdate});
        QVERIFY(window->log.contains(QStringLiteral("start Download DWX SafeSite List")));
        QVERIFY(!QFile::exists(folder->file(backupName)));
        QCOMPARE(folder->read(listName), oldList);
        QCOMPARE(window->safeSites().toStringList(), oldEntries);
        QVERIFY(window->updateChecked());
        // The window does not ask again during its life.
        updater->checkSafeListUpdate();
        QCOMPARE(notices->texts(), QStringList{okToUpdate});
        QTest::qWait(200);
        QCOMPARE(requestsForTheList(), 0);
    }

    void successReplacesListAndFileAndKeepsTheOldOne()
    {
        haveOldList();
        serveList(LoopbackServer::textReply(newList));
        bool progressShown = false;
        const auto original = updater->downloader().progressHandler();
        updater->downloader().setProgressHandler(
            [&](Download *s, quint32 p, quint32 m, DownloadStatus c, const QString &t,
                const QString &e, const QString &sp, const QString &est) {
                original(s, p, m, c, t, e, sp, est);
                progressShown = progressShown || progressWindow->isVisible();
            });
        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        QVERIFY(window->updateInProgress());
        QVERIFY(updateEnded());

        QCOMPARE(window->safeSites().toStringList(), newEntries);
        QCOMPARE(folder->read(listName), newFile);
        QCOMPARE(folder->read(backupName), oldList);
        QCOMPARE(notices->texts(), QStringList{okToUpdate});
        QVERIFY(window->updateChecked());
        // Written now, so a later check today finds it fresh.
        QVERIFY(!SafeListAge::isOld(listName, clock->now()));

        QCOMPARE(requestsForTheList(), 1);
        const LoopbackServer::Request &request = server->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("User-Agent"),
                 QByteArray("Mozilla/4.0 (compatible; MSIE 6.0; Win32)"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("Pragma"), QByteArray("no-cache"));
        // A silent server is given up after a minute.
        QCOMPARE(updater->downloader().settings().timeOutMs, 60 * 1000);

        QVERIFY(progressShown);
        QVERIFY(!progressWindow->isVisible());
        QCOMPARE(progressWindow->statusLabel()->text(), QStringLiteral("Ending data download..."));
        QCOMPARE(progressWindow->progressLabel()->text(),
                 QStringLiteral("0 KB loaded  Time Left "));
        QCOMPARE(progressWindow->progressBar()->maximum(), int(newList.size()));
        QCOMPARE(progressWindow->progressBar()->value(), int(newList.size()));

        QVERIFY(window->log.contains(QStringLiteral(
            "File Download Progress=0 ElapsedTime= Speed= EstimatedTime= --- Status:Finding "
            "resource...")));
        QVERIFY(window->log.contains(
            QStringLiteral("File Download Complete with result: Download complete...")));
        QVERIFY(window->log.contains(QStringLiteral("size of stream ") +
                                     QString::number(newList.size())));
        QVERIFY(window->log.contains(QStringLiteral("size of downloaded data 3")));
    }

    void refusedDownloadsRestoreTheList_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<int>("peer"); // 0 the trusted https server, 1 self-signed, 2 plain http,
                                       // 3 redirect to plain http
        QTest::addColumn<QString>("logged");

        QTest::newRow("a login page sent with 200")
            << LoopbackServer::textReply(
                   "<!DOCTYPE html>\n<html><body>Please log in</body></html>\n")
            << 0 << QStringLiteral("Downloaded list refused: line 1 is not a site address");
        QTest::newRow("an error page sent with 500")
            << LoopbackServer::textReply("http://looks.like.a.list/\n", 500) << 0
            << QStringLiteral("Downloaded list refused: server status 500");
        QTest::newRow("a refused request, 404")
            << LoopbackServer::textReply("<html>gone</html>", 404) << 0
            << QStringLiteral("File Download Complete with result: Cancelled ...");
        QTest::newRow("a body announced with length 0")
            << LoopbackServer::textReply({}) << 0
            << QStringLiteral("Downloaded list refused: empty body");
        LoopbackServer::Reply emptyChunked = LoopbackServer::textReply({});
        emptyChunked.chunked = true;
        QTest::newRow("an empty chunked body")
            << emptyChunked << 0 << QStringLiteral("Downloaded list refused: empty body");
        QTest::newRow("blank lines only") << LoopbackServer::textReply("\r\n   \r\n") << 0
                                          << QStringLiteral("Downloaded list refused: no entry");
        QTest::newRow("a line that is no site")
            << LoopbackServer::textReply("http://fine.example/\nwww.nohost.example\n") << 0
            << QStringLiteral("Downloaded list refused: line 2 is not a site address");
        LoopbackServer::Reply cut = LoopbackServer::textReply(QByteArray(2000, 'h'));
        cut.cutAfterBytes = 700;
        QTest::newRow("a connection cut mid-list")
            << cut << 0
            << QStringLiteral("File Download Complete with result: The download has failed (the "
                              "connection was interrupted).");
        QTest::newRow("a certificate nobody trusts")
            << LoopbackServer::textReply(newList) << 1
            << QStringLiteral("File Download Complete with result: A security problem was "
                              "encountered.");
        QTest::newRow("the list over plain http")
            << LoopbackServer::textReply(newList) << 2
            << QStringLiteral("Downloaded list refused: not fetched over https");
        QTest::newRow("a redirect to plain http")
            << LoopbackServer::textReply(newList) << 3
            << QStringLiteral("File Download Complete with result: A security problem was "
                              "encountered.");
    }

    void refusedDownloadsRestoreTheList()
    {
        QFETCH(LoopbackServer::Reply, reply);
        QFETCH(int, peer);
        haveOldList();
        LoopbackServer rogue;
        rogue.enableTls(LoopbackServer::Identity::Rogue);
        LoopbackServer plain;
        for (LoopbackServer *s : {server.get(), &rogue, &plain})
            s->route("/portal/DWXSafeList.txt", reply);
        if (peer == 1)
            useServer(&rogue);
        if (peer == 2)
            useServer(&plain);
        if (peer == 3)
            server->redirect("/portal/DWXSafeList.txt",
                             plain.url(QStringLiteral("/portal/DWXSafeList.txt")));

        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        QVERIFY(updateEnded());

        QFETCH(QString, logged);
        QVERIFY2(window->log.contains(logged), qPrintable(window->log.join(QLatin1Char('\n'))));
        // The failure steps ran once: one prompt, then one notice.
        QCOMPARE(notices->texts(), (QStringList{okToUpdate, couldNotDownload, unable}));
        QCOMPARE(notices->shown().at(1).caption, QStringLiteral("Error"));
        QCOMPARE(folder->read(listName), oldList);
        QCOMPARE(window->safeSites().toStringList(), oldEntries);
        QVERIFY(!window->updateInProgress());
        // Rewritten from the backup, so the list counts as fresh for the rest of the day.
        QVERIFY(!SafeListAge::isOld(listName, clock->now()));
        if (peer == 3)
            QVERIFY(plain.requests().isEmpty());
    }

    // What a server may do, and what DWXSafeSites.txt holds afterwards.
    void serverBehavioursLeaveTheRightList_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<int>("setup");   // 0 a list of yesterday, 1 no list but an old backup,
                                          // 2 a list whose backup cannot be made
        QTest::addColumn<int>("stallMs"); // 0: the build's own
        QTest::addColumn<QByteArray>("listAfter"); // empty: no list file
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("peakMb"); // 0: not measured

        const QStringList failed{okToUpdate, couldNotDownload, unable};
        const QString interrupted = QStringLiteral(
            "File Download Complete with result: The download has failed (the connection was "
            "interrupted).");
        const QString timedOut = QStringLiteral(
            "File Download Complete with result: The Internet connection has timed out.");
        const QString tooLarge =
            QStringLiteral("Downloaded list refused: more than 67108864 bytes");
        const QByteArray pathList =
            "http://a.example/\r\nhttp://video.example:31299/videos/kids/\r\n";
        const int afterPort = int(pathList.indexOf("31299/") + 6);

        LoopbackServer::Reply r = LoopbackServer::textReply(pathList);
        r.omitLength = true;
        r.cutAfterBytes = afterPort;
        r.closeWithoutTlsClose = true;
        QTest::newRow("cut without length, no TLS close")
            << r << 0 << 0 << oldList << failed
            << QStringLiteral("Downloaded list refused: the end of the body is not proven") << 0;
        r = LoopbackServer::textReply(pathList);
        r.omitLength = true;
        QTest::newRow("whole without length, TLS closed: still no proof")
            << r << 0 << 0 << oldList << failed
            << QStringLiteral("Downloaded list refused: the end of the body is not proven") << 0;
        r = LoopbackServer::textReply(pathList);
        r.cutAfterBytes = int(pathList.indexOf("video.exa") + 9);
        r.closeWithoutTlsClose = true;
        QTest::newRow("cut inside a host name")
            << r << 0 << 0 << oldList << failed << interrupted << 0;
        r.chunked = true;
        r.cutAfterBytes = afterPort;
        QTest::newRow("chunked cut") << r << 0 << 0 << oldList << failed << interrupted << 0;
        r = LoopbackServer::textReply("http://a.example/\r\nhttp://video.example:31299/");
        QTest::newRow("the last line without its line break")
            << r << 0 << 0 << oldList << failed
            << QStringLiteral("Downloaded list refused: the last line has no line break") << 0;
        r = LoopbackServer::textReply({});
        r.generatedLength = 200LL * 1024 * 1024;
        r.generatedLine = "https://kids.example/pages/0123456789\r\n";
        QTest::newRow("200 MB of good lines")
            << r << 0 << 0 << oldList << failed << tooLarge << 100;
        r.generatedLength = -1;
        r.endless = true;
        r.chunked = true;
        QTest::newRow("an endless body") << r << 0 << 0 << oldList << failed << tooLarge << 0;
        r = LoopbackServer::textReply(newList + newList + newList);
        r.stallAfterBytes = 40;
        QTest::newRow("headers and 40 bytes, then silence")
            << r << 0 << 300 << oldList << failed << timedOut << 0;
        r = LoopbackServer::textReply(newList);
        r.delayMs = 3600 * 1000;
        QTest::newRow("no headers at all") << r << 0 << 300 << oldList << failed << timedOut << 0;
        QTest::newRow("a list with a byte order mark")
            << LoopbackServer::textReply("\xEF\xBB\xBF" + newList) << 0 << 0 << newFile
            << QStringList{okToUpdate} << QStringLiteral("size of downloaded data 3") << 0;
        r = LoopbackServer::textReply(newList);
        r.chunked = true;
        QTest::newRow("a whole chunked list") << r << 0 << 0 << newFile << QStringList{okToUpdate}
                                              << QStringLiteral("size of downloaded data 3") << 0;
        QTest::newRow("the backup cannot be made")
            << LoopbackServer::textReply(newList) << 2 << 0 << oldList
            << QStringList{okToUpdate,
                           QStringLiteral("An error occurred copying DWXSafeSites.txt to "
                                          "DWXSafeSites.txt.bak"),
                           unable}
            << QStringLiteral("start Download DWX SafeSite List") << 0;
        QTest::newRow("an old backup is never brought back")
            << LoopbackServer::textReply("busy", 503) << 1 << 0 << QByteArray() << failed
            << QStringLiteral("Downloaded list refused: server status 503") << 0;
    }

    void serverBehavioursLeaveTheRightList()
    {
        QFETCH(LoopbackServer::Reply, reply);
        QFETCH(int, setup);
        QFETCH(int, stallMs);
        QFETCH(QByteArray, listAfter);
        QFETCH(int, peakMb);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine, so the peak says nothing of ours.
        peakMb = 0;
#endif
        const QByteArray staleBackup = "http://stale.example/\r\n";
        if (setup == 1)
            folder->write(backupName, staleBackup);
        else
            haveOldList();
        if (setup == 2)
            QVERIFY(QDir(folder->path()).mkdir(backupName));
        if (stallMs > 0) {
            // The seam for the stall limit: the component's settings, not the environment.
            DownloadSettings settings = updater->downloader().settings();
            settings.timeOutMs = stallMs;
            updater->downloader().setSettings(settings);
        }
        serveList(reply);
        QVERIFY(!peakMb || resetPeakMemory());
        const qint64 before = peakMemoryKb();

        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        QVERIFY(updateEnded());

        QFETCH(QString, logged);
        QVERIFY2(window->log.contains(logged), qPrintable(window->log.join(QLatin1Char('\n'))));
        QTEST(notices->texts(), "told");
        QCOMPARE(QFile::exists(folder->file(listName)), !listAfter.isEmpty());
        if (!listAfter.isEmpty())
            QCOMPARE(folder->read(listName), listAfter);
        const bool replaced = listAfter == newFile;
        QCOMPARE(window->safeSites().toStringList(), replaced     ? newEntries
                                                     : setup == 1 ? QStringList()
                                                                  : oldEntries);
        if (setup == 1)
            QCOMPARE(folder->read(backupName), staleBackup);
        QCOMPARE(requestsForTheList(), setup == 2 ? 0 : 1);
        // Nothing of the received body is left beside the list.
        for (const QString &name : QDir(folder->path()).entryList(QDir::Files))
            QVERIFY2(name == listName || name == backupName, qPrintable(name));
        if (peakMb)
            QVERIFY2(peakMemoryKb() - before < peakMb * 1024,
                     qPrintable(QString::number((peakMemoryKb() - before) / 1024) +
                                QStringLiteral(" MB")));
    }

    void retryFetchesAgain()
    {
        haveOldList();
        serveList(LoopbackServer::textReply("<html>busy</html>", 503));
        notices->onShown = [this](const NoticeRecorder::Shown &s) {
            if (s.text == couldNotDownload)
                serveList(LoopbackServer::textReply(newList));
        };
        notices->answerNext(Notices::Answer::Yes);
        notices->answerNext(Notices::Answer::Retry);
        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        QVERIFY(updateEnded());
        // The notice of the first failure follows the second question, while the new transfer
        // already runs.
        QCOMPARE(notices->texts(), (QStringList{okToUpdate, couldNotDownload, okToUpdate, unable}));
        QCOMPARE(requestsForTheList(), 2);
        QCOMPARE(window->safeSites().toStringList(), newEntries);
        QCOMPARE(folder->read(backupName), oldList);
        QCOMPARE(folder->read(listName), newFile);
    }

    void cancelStopsTheTransferAtOnce_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        LoopbackServer::Reply silent = LoopbackServer::textReply(newList);
        silent.delayMs = 3600 * 1000;
        QTest::newRow("no headers yet") << silent;
        LoopbackServer::Reply stalled = LoopbackServer::textReply(newList);
        stalled.stallAfterBytes = 40;
        QTest::newRow("headers and 40 bytes, then silence") << stalled;
    }

    void cancelStopsTheTransferAtOnce()
    {
        QFETCH(LoopbackServer::Reply, reply);
        haveOldList();
        serveList(reply);
        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        // The window is there from the start, so Cancel is too.
        QVERIFY(progressWindow->isVisible());
        QTRY_COMPARE(requestsForTheList(), 1);
        if (reply.stallAfterBytes > 0)
            QTRY_VERIFY(!window->log.filter(QStringLiteral("Progress=40 ")).isEmpty());
        QTest::mouseClick(progressWindow->cancelButton(), Qt::LeftButton);
        QVERIFY(!progressWindow->isVisible());
        // No further report is needed: the transfer ends with the next turn of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(window->log.contains(QStringLiteral(
                                     "File Download Complete with result: Cancelled ...")),
                                 2000);
        QVERIFY(updateEnded());
        QCOMPARE(notices->texts(), (QStringList{okToUpdate, couldNotDownload, unable}));
        QCOMPARE(folder->read(listName), oldList);
        QCOMPARE(window->safeSites().toStringList(), oldEntries);
        QVERIFY(!progressWindow->isVisible());
    }

    void aFailedSaveKeepsTheOldFileAndEndsTheUpdate()
    {
        haveOldList();
        QByteArray big;
        for (int i = 0; i < 20; ++i)
            big += "https://site" + QByteArray::number(i) + ".example/\n";
        serveList(LoopbackServer::textReply(big));
        std::unique_ptr<FileSizeLimit> limit;
        // The disk fills up once the body is in: the old list fits, the new one does not.
        window->onLog = [&](const QString &line) {
            if (line.startsWith(QStringLiteral("File Download Complete")))
                limit = std::make_unique<FileSizeLimit>(oldList.size() + 10);
        };
        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        QVERIFY(updateEnded());
        limit.reset();

        QCOMPARE(notices->texts(), (QStringList{okToUpdate, couldNotSave}));
        QCOMPARE(folder->read(listName), oldList);
        QCOMPARE(folder->read(backupName), oldList);
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), (QStringList{listName, backupName}));
        QCOMPARE(window->safeSites().size(), 20);
        QVERIFY(!window->updateInProgress());
    }

    void firstRunWithoutAList_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("the download fails") << false;
        QTest::newRow("the download succeeds") << true;
    }

    void firstRunWithoutAList()
    {
        QFETCH(bool, succeeds);
        serveList(succeeds ? LoopbackServer::textReply(newList)
                           : LoopbackServer::textReply("nope", 404));
        notices->answerNext(Notices::Answer::Yes);
        updater->checkSafeListUpdate();
        QVERIFY(updateEnded());
        QVERIFY(!QFile::exists(folder->file(backupName)));
        QCOMPARE(QFile::exists(folder->file(listName)), succeeds);
        QCOMPARE(window->safeSites().toStringList(), succeeds ? newEntries : QStringList());
        QCOMPARE(notices->count(couldNotDownload), succeeds ? 0 : 1);

        // Another window asks again while the list is still missing.
        notices->clear();
        ListWindow popup;
        SafeListUpdater popupUpdater(popup);
        popupUpdater.checkSafeListUpdate();
        QCOMPARE(notices->count(okToUpdate), succeeds ? 0 : 1);
    }

    void offlineNoticeOncePerWindow()
    {
        haveOldList();
        network->online = false;
        // Closing the notice activates the window again, which checks again at once.
        int reentered = 0;
        notices->onShown = [&](const NoticeRecorder::Shown &s) {
            if (s.text == offline && reentered++ < 3)
                updater->checkSafeListUpdate();
        };
        updater->checkSafeListUpdate();
        updater->checkSafeListUpdate();
        updater->checkSafeListUpdate();
        QCOMPARE(notices->texts(), QStringList{offline});
        QVERIFY(!window->updateChecked());

        // A window of its own tells once too.
        ListWindow popup;
        SafeListUpdater popupUpdater(popup);
        popupUpdater.checkSafeListUpdate();
        QCOMPARE(notices->count(offline), 2);

        // Online at a later activation, the check goes on as usual.
        network->online = true;
        updater->checkSafeListUpdate();
        QCOMPARE(notices->texts(), (QStringList{offline, offline, okToUpdate}));
        QVERIFY(window->updateChecked());
    }

    void ageFileMakesTheListOld()
    {
        folder->write(listName, oldList);
        updater->ageListFile();
        QCOMPARE(FileTimes::lastModified(folder->file(listName)).toSecsSinceEpoch(),
                 clock->now().addDays(-1000).toSecsSinceEpoch());
        ListWindow popup;
        SafeListUpdater popupUpdater(popup);
        popupUpdater.checkSafeListUpdate();
        QCOMPARE(notices->texts(), QStringList{okToUpdate});

        QFile::remove(folder->file(listName));
        QVERIFY_THROWS_EXCEPTION(Failure, updater->ageListFile());
    }

    void testDownloadAsksAtOnce()
    {
        folder->write(listName, oldList); // fresh
        window->setUpdateChecked(true);
        network->online = false;
        updater->testDownload();
        QCOMPARE(notices->texts(), QStringList{okToUpdate});
    }

    void progressText_data()
    {
        QTest::addColumn<quint32>("progress");
        QTest::addColumn<QString>("estimated");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet")
            << quint32(0) << QString() << QStringLiteral("0 KB loaded  Time Left ");
        QTest::newRow("with an estimate") << quint32(12345) << QStringLiteral("00:00:07")
                                          << QStringLiteral("12 KB loaded  Time Left 00:00:07");
        QTest::newRow("below a half")
            << quint32(1499) << QString() << QStringLiteral("1 KB loaded  Time Left ");
        QTest::newRow("a half to the even 2")
            << quint32(1500) << QString() << QStringLiteral("2 KB loaded  Time Left ");
        QTest::newRow("a half to the even 2 again")
            << quint32(2500) << QString() << QStringLiteral("2 KB loaded  Time Left ");
        QTest::newRow("a half to the even 0")
            << quint32(500) << QString() << QStringLiteral("0 KB loaded  Time Left ");
        QTest::newRow("above a half")
            << quint32(501) << QString() << QStringLiteral("1 KB loaded  Time Left ");
        QTest::newRow("the largest count")
            << quint32(4294967295u) << QString() << QStringLiteral("4294967 KB loaded  Time Left ");
    }

    void progressText()
    {
        QFETCH(quint32, progress);
        QFETCH(QString, estimated);
        QTEST(SafeListUpdater::progressText(progress, estimated), "text");
    }
};

WISPLET_TEST_MAIN(TestSafeListUpdater)
#include "TestSafeListUpdater.moc"
