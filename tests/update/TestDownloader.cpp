// The download component against real HTTP on 127.0.0.1: every progress report and the one
// completion of each transfer, for the replies a server can give.
#include "FolderFixture.h"
#include "LoopbackServer.h"
#include "SettableClock.h"

#include "platform/HttpBinding.h"
#include "update/Download.h"
#include "update/Downloader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <memory>

using enum DownloadStatus;

Q_DECLARE_METATYPE(LoopbackServer::Reply)
using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

// Changes some of a component's settings.
template <typename Change> void change(Downloader &d, Change apply)
{
    DownloadSettings s = d.settings();
    apply(s);
    d.setSettings(s);
}

// Sets one of a component's hooks.
template <typename Hook, typename Function>
void setHook(Downloader &d, Hook DownloadHooks::*member, Function f)
{
    DownloadHooks h = d.hooks();
    h.*member = f;
    d.setHooks(h);
}

struct Report {
    quint32 value;
    quint32 max;
    DownloadStatus status;
    QString text;
    QString elapsed;
    QString speed;
    QString estimated;
};

struct Completion {
    qint32 result;
    bool hasStream;
    QByteArray data;
    bool atEnd;
    quint32 responseCode;
    QUrl finalUrl;
    bool endProven = false;
    bool limitReached = false;
    QString spoolFile; // the file that held the body; empty when it was in memory
};

// Records what a component reports, and lets a test act at a given report.
class Recorder {
public:
    explicit Recorder(Downloader &download)
    {
        download.setProgressHandler([this](Download *sender, quint32 value, quint32 max,
                                           DownloadStatus status, const QString &text,
                                           const QString &elapsed, const QString &speed,
                                           const QString &estimated) {
            watch(sender);
            reports.append({value, max, status, text, elapsed, speed, estimated});
            if (onReport)
                onReport(sender, reports.last());
        });
        download.setCompletionHandler([this](Download *sender, QIODevice *stream, qint32 result) {
            watch(sender);
            Completion c{result,
                         stream != nullptr,
                         {},
                         false,
                         sender->responseCode(),
                         sender->finalUrl(),
                         false,
                         false,
                         {}};
            if (stream) {
                c.atEnd = stream->pos() == stream->size();
                stream->seek(0);
                c.data = stream->readAll();
            }
            c.endProven = sender->bodyEndProven();
            c.limitReached = sender->bodyLimitReached();
            if (auto *file = qobject_cast<QFile *>(stream))
                c.spoolFile = file->fileName();
            completions.append(c);
        });
    }

    // The reports with runs of "downloading data" kept as their last one: the platform may
    // hand a body over in one piece or in several.
    QList<Report> collapsed() const
    {
        QList<Report> out;
        for (const Report &r : reports) {
            if (!out.isEmpty() && r.status == DownloadingData &&
                out.last().status == DownloadingData)
                out.last() = r;
            else
                out.append(r);
        }
        return out;
    }
    QList<DownloadStatus> statuses() const
    {
        QList<DownloadStatus> s;
        for (const Report &r : collapsed())
            s.append(r.status);
        return s;
    }
    QList<quint32> values() const
    {
        QList<quint32> s;
        for (const Report &r : collapsed())
            s.append(r.value);
        return s;
    }
    QList<quint32> maxes() const
    {
        QList<quint32> s;
        for (const Report &r : collapsed())
            s.append(r.max);
        return s;
    }

    // Whether every transfer that reported has been deleted.
    bool transfersGone() const
    {
        return std::all_of(m_transfers.cbegin(), m_transfers.cend(),
                           [](const QPointer<Download> &t) { return t.isNull(); });
    }

    QList<Report> reports;
    QList<Completion> completions;
    std::function<void(Download *, const Report &)> onReport;

private:
    void watch(Download *transfer)
    {
        if (!m_transfers.contains(transfer))
            m_transfers.append(transfer);
    }

    QList<QPointer<Download>> m_transfers;
};

// Waits for the completion and for its transfer to be deleted, then runs what is still queued:
// a deleted transfer can report nothing more, so a second completion or a late report would
// have arrived by then.
bool endedOnce(const Recorder &r)
{
    if (!QTest::qWaitFor([&] { return !r.completions.isEmpty() && r.transfersGone(); }, 15000))
        return false;
    QCoreApplication::processEvents();
    return r.completions.size() == 1;
}

QByteArray requestLine(const LoopbackServer::Request &r)
{
    return r.method + ' ' + r.path + ' ' + r.body;
}

QList<QByteArray> requestLines(const LoopbackServer &server)
{
    QList<QByteArray> lines;
    for (const auto &r : server.requests())
        lines.append(requestLine(r));
    return lines;
}

// An HTTP server that wants basic authentication: 401 with a challenge until the request
// carries the expected credentials.
class AuthServer : public QObject {
public:
    AuthServer(const QByteArray &user, const QByteArray &password)
        : m_expected("Basic " + QByteArray(user + ':' + password).toBase64())
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) +
               QStringLiteral("/list");
    }
    QList<QByteArray> authorizations;

private:
    void read(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        for (qsizetype end; (end = buf.indexOf("\r\n\r\n")) >= 0;) {
            QByteArray auth;
            for (const QByteArray &line : buf.left(end).split('\n'))
                if (line.toLower().startsWith("authorization:"))
                    auth = line.mid(14).trimmed();
            buf.remove(0, end + 4);
            authorizations.append(auth);
            const bool ok = auth == m_expected;
            const QByteArray body = ok ? "secret list" : "who are you?";
            s->write("HTTP/1.1 " + QByteArray(ok ? "200 OK" : "401 Unauthorized") + "\r\n" +
                     (ok ? QByteArray() : "WWW-Authenticate: Basic realm=\"list\"\r\n") +
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }
    QTcpServer m_server;
    QByteArray m_expected;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

class TestDownloader : public QObject, public FolderFixture {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> server;

    static QStringList withPlaces(QStringList texts, const QString &url)
    {
        for (QString &t : texts)
            t.replace(QStringLiteral("URL"), url);
        return texts;
    }

private slots:
    void init()
    {
        openFolder();
        server = std::make_unique<LoopbackServer>();
    }

    void cleanup()
    {
        HttpBinding::clearTrustedCertificates();
        server.reset();
        closeFolder();
    }

    void reportsAgainstTheServer_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<int>("redirectStatus"); // 0: fetch /list itself, else via /from
        QTest::addColumn<bool>("post");
        QTest::addColumn<QList<DownloadStatus>>("statuses");
        QTest::addColumn<QList<quint32>>("values");
        QTest::addColumn<QList<quint32>>("maxes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<qint32>("result");
        QTest::addColumn<bool>("hasStream");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QList<QByteArray>>("requests");

        const QByteArray list = "http://a.example/\r\n"; // 19 bytes
        const QList<DownloadStatus> whole{FindingResource,   Connecting,        SendingRequest,
                                          MimeTypeAvailable, BeginDownloadData, DownloadingData,
                                          EndDownloadData};
        const QStringList wholeTexts{
            QStringLiteral("127.0.0.1"),  QStringLiteral("127.0.0.1"), QString(),
            QStringLiteral("text/plain"), QStringLiteral("URL"),       QStringLiteral("URL"),
            QStringLiteral("URL")};
        const QList<QByteArray> get{"GET /list "};

        QTest::newRow("200 with a length")
            << LoopbackServer::textReply(list) << 0 << false << whole
            << QList<quint32>{0, 0, 0, 0, 0, 19, 19} << QList<quint32>{0, 0, 0, 0, 19, 19, 19}
            << wholeTexts << DownloadResult::Ok << true << list << quint32(200) << get;

        LoopbackServer::Reply noLength = LoopbackServer::textReply(list);
        noLength.omitLength = true;
        QTest::newRow("200 without a length")
            << noLength << 0 << false << whole << QList<quint32>{0, 0, 0, 0, 0, 19, 19}
            << QList<quint32>{0, 0, 0, 0, 0, 0, 19} << wholeTexts << DownloadResult::Ok << true
            << list << quint32(200) << get;

        LoopbackServer::Reply chunked = LoopbackServer::textReply(list);
        chunked.chunked = true;
        QTest::newRow("200 chunked")
            << chunked << 0 << false << whole << QList<quint32>{0, 0, 0, 0, 0, 19, 19}
            << QList<quint32>{0, 0, 0, 0, 0, 0, 19} << wholeTexts << DownloadResult::Ok << true
            << list << quint32(200) << get;

        const QList<DownloadStatus> refused{FindingResource, Connecting, SendingRequest};
        const QStringList refusedTexts{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                                       QString()};
        QTest::newRow("404 is refused at the response")
            << LoopbackServer::textReply("<html>not here</html>", 404) << 0 << false << refused
            << QList<quint32>{0, 0, 0} << QList<quint32>{0, 0, 0} << refusedTexts
            << DownloadResult::Aborted << false << QByteArray() << quint32(404) << get;

        QTest::newRow("500 is delivered, status and all")
            << LoopbackServer::textReply("oops, it broke", 500) << 0 << false << whole
            << QList<quint32>{0, 0, 0, 0, 0, 14, 14} << QList<quint32>{0, 0, 0, 0, 14, 14, 14}
            << wholeTexts << DownloadResult::Ok << true << QByteArray("oops, it broke")
            << quint32(500) << get;

        QTest::newRow("a length of 0 ends at the response")
            << LoopbackServer::textReply({}) << 0 << false << refused << QList<quint32>{0, 0, 0}
            << QList<quint32>{0, 0, 0} << refusedTexts << DownloadResult::Ok << false
            << QByteArray() << quint32(200) << get;

        const QList<DownloadStatus> redirected{
            FindingResource, Connecting,     SendingRequest,    Redirecting,
            Connecting,      SendingRequest, MimeTypeAvailable, BeginDownloadData,
            DownloadingData, EndDownloadData};
        const QStringList redirectedTexts{
            QStringLiteral("127.0.0.1"),  QStringLiteral("127.0.0.1"), QString(),
            QStringLiteral("URL"),        QStringLiteral("127.0.0.1"), QString(),
            QStringLiteral("text/plain"), QStringLiteral("URL"),       QStringLiteral("URL"),
            QStringLiteral("URL")};
        QTest::newRow("a 302 redirect is followed")
            << LoopbackServer::textReply(list) << 302 << false << redirected
            << QList<quint32>{0, 0, 0, 0, 0, 0, 0, 0, 19, 19}
            << QList<quint32>{0, 0, 0, 0, 0, 0, 0, 19, 19, 19} << redirectedTexts
            << DownloadResult::Ok << true << list << quint32(200)
            << QList<QByteArray>{"GET /from ", "GET /list "};
        QTest::newRow("a POST redirected goes on as GET")
            << LoopbackServer::textReply(list) << 307 << true << redirected
            << QList<quint32>{0, 0, 0, 0, 0, 0, 0, 0, 19, 19}
            << QList<quint32>{0, 0, 0, 0, 0, 0, 0, 19, 19, 19} << redirectedTexts
            << DownloadResult::Ok << true << list << quint32(200)
            << QList<QByteArray>{"POST /from a=1", "GET /list "};

        LoopbackServer::Reply cut = LoopbackServer::textReply(QByteArray(1000, 'x'));
        cut.cutAfterBytes = 300;
        QTest::newRow("a connection cut mid-body")
            << cut << 0 << false << whole.first(6) << QList<quint32>{0, 0, 0, 0, 0, 300}
            << QList<quint32>{0, 0, 0, 0, 1000, 1000} << wholeTexts.first(6)
            << DownloadResult::Failed << true << QByteArray(300, 'x') << quint32(200) << get;
    }

    void reportsAgainstTheServer()
    {
        QFETCH(LoopbackServer::Reply, reply);
        QFETCH(int, redirectStatus);
        QFETCH(bool, post);
        server->route("/list", reply);
        QString url = server->url(QStringLiteral("/list"));
        if (redirectStatus) {
            server->redirect("/from", url, redirectStatus);
            url = server->url(QStringLiteral("/from"));
        }
        Downloader download;
        if (post) {
            change(download, [](DownloadSettings &s) {
                s.method = DownloadSettings::Method::Post;
                s.postData = "a=1";
            });
        }
        Recorder r(download);
        download.start(url);
        QVERIFY(r.completions.isEmpty()); // Download returns before anything happens
        QVERIFY(endedOnce(r));

        QTEST(r.statuses(), "statuses");
        QTEST(r.values(), "values");
        QTEST(r.maxes(), "maxes");
        QStringList seen;
        for (const Report &rep : r.collapsed())
            seen.append(rep.text);
        QFETCH(QStringList, texts);
        QCOMPARE(seen, withPlaces(texts, server->url(QStringLiteral("/list"))));
        // Timing texts belong to "downloading data" reports only.
        for (const Report &rep : r.reports)
            if (rep.status != DownloadingData)
                QVERIFY(rep.elapsed.isEmpty() && rep.speed.isEmpty() && rep.estimated.isEmpty());

        const Completion &c = r.completions.first();
        QTEST(c.result, "result");
        QTEST(c.hasStream, "hasStream");
        QTEST(c.data, "data");
        QTEST(c.responseCode, "code");
        if (c.hasStream)
            QVERIFY(c.atEnd);
        QTEST(requestLines(*server), "requests");
        QVERIFY(download.transfers().isEmpty());
    }

    // Where the body goes, how much of it is taken, and whether its end was proven.
    void bodyEndPlaceAndLimit_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<bool>("spool");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint32>("result");
        QTest::addColumn<bool>("endProven");
        QTest::addColumn<bool>("limitReached");
        QTest::addColumn<qint64>("size");

        const QByteArray list = "http://a.example/\r\n";
        QTest::newRow("a length that was met")
            << LoopbackServer::textReply(list) << false << qint64(0) << DownloadResult::Ok << true
            << false << qint64(list.size());
        LoopbackServer::Reply r = LoopbackServer::textReply(list);
        r.chunked = true;
        QTest::newRow("a chunked body's last chunk")
            << r << false << qint64(0) << DownloadResult::Ok << true << false
            << qint64(list.size());
        r = LoopbackServer::textReply(list);
        r.omitLength = true;
        QTest::newRow("only the connection's end") << r << false << qint64(0) << DownloadResult::Ok
                                                   << false << false << qint64(list.size());
        r = LoopbackServer::textReply({});
        r.generatedLength = 3 * 1024 * 1024;
        r.generatedLine = list;
        QTest::newRow("3 MB into a file beside the list")
            << r << true << qint64(0) << DownloadResult::Ok << true << false << r.generatedLength;
        QTest::newRow("past the limit") << r << true << qint64(1024 * 1024)
                                        << DownloadResult::TooLarge << false << true << qint64(-1);
        r.generatedLength = -1;
        r.endless = true;
        QTest::newRow("an endless body, in memory")
            << r << false << qint64(1024 * 1024) << DownloadResult::TooLarge << false << true
            << qint64(-1);
    }

    void bodyEndPlaceAndLimit()
    {
        QFETCH(LoopbackServer::Reply, reply);
        QFETCH(bool, spool);
        QFETCH(qint64, limit);
        QFETCH(qint64, size);
        server->route("/list", reply);
        Downloader download;
        if (spool)
            change(download, [&](DownloadSettings &s) {
                s.spoolFileTemplate = folder->file(QStringLiteral("DWXSafeSites.txt.XXXXXX"));
            });
        change(download, [&](DownloadSettings &s) { s.bodyLimit = limit; });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        const Completion &c = r.completions.first();
        QTEST(c.result, "result");
        QTEST(c.endProven, "endProven");
        QTEST(c.limitReached, "limitReached");
        if (size >= 0)
            QCOMPARE(qint64(c.data.size()), size);
        else
            QVERIFY(c.data.size() <= limit);
        QCOMPARE(QFileInfo(c.spoolFile).absolutePath(), spool ? folder->path() : QString());
        // The file goes with the transfer unless the handler took it.
        QTRY_VERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    }

    void cancelStopsTheTransfer_data()
    {
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<DownloadStatus>("cancelAt"); // status of the report; 0: right after start
        QTest::addColumn<QList<DownloadStatus>>("statuses");
        QTest::addColumn<qint32>("result");
        QTest::addColumn<bool>("hasStream");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("reachedServer");

        const QByteArray list = "http://a.example/\r\n";
        QTest::newRow("cancel before the first step")
            << LoopbackServer::textReply(list) << DownloadStatus(0) << QList<DownloadStatus>{}
            << DownloadResult::Aborted << false << QByteArray() << false;
        QTest::newRow("cancel while finding the resource")
            << LoopbackServer::textReply(list) << FindingResource
            << QList<DownloadStatus>{FindingResource} << DownloadResult::Aborted << false
            << QByteArray() << false;

        LoopbackServer::Reply slow = LoopbackServer::textReply(list);
        slow.delayMs = 300;
        QTest::newRow("cancel before the response")
            << slow << SendingRequest
            << QList<DownloadStatus>{FindingResource, Connecting, SendingRequest}
            << DownloadResult::Aborted << false << QByteArray() << true;

        // No step of the transfer comes after the cancel, and yet it ends.
        LoopbackServer::Reply silent = LoopbackServer::textReply(list);
        silent.delayMs = 3600 * 1000;
        QTest::newRow("cancel while the server stays silent")
            << silent << SendingRequest
            << QList<DownloadStatus>{FindingResource, Connecting, SendingRequest}
            << DownloadResult::Aborted << false << QByteArray() << true;
        LoopbackServer::Reply stalled = LoopbackServer::textReply(list + list);
        stalled.stallAfterBytes = 10;
        QTest::newRow("cancel in a body that stalled")
            << stalled << DownloadingData
            << QList<DownloadStatus>{FindingResource,   Connecting,        SendingRequest,
                                     MimeTypeAvailable, BeginDownloadData, DownloadingData}
            << DownloadResult::Aborted << true << list.left(10) << true;

        LoopbackServer::Reply slowBody = LoopbackServer::textReply(list);
        slowBody.bodyDelayMs = 300;
        QTest::newRow("cancel when the body begins")
            << slowBody << BeginDownloadData
            << QList<DownloadStatus>{FindingResource, Connecting, SendingRequest, MimeTypeAvailable,
                                     BeginDownloadData}
            << DownloadResult::Aborted << true << QByteArray() << true;
        QTest::newRow("cancel at the last data report")
            << LoopbackServer::textReply(list) << DownloadingData
            << QList<DownloadStatus>{FindingResource,   Connecting,        SendingRequest,
                                     MimeTypeAvailable, BeginDownloadData, DownloadingData}
            << DownloadResult::Aborted << true << list << true;
    }

    void cancelStopsTheTransfer()
    {
        QFETCH(LoopbackServer::Reply, reply);
        QFETCH(DownloadStatus, cancelAt);
        server->route("/list", reply);
        Downloader download;
        Recorder r(download);
        r.onReport = [&](Download *t, const Report &rep) {
            if (rep.status == cancelAt)
                download.cancel(t);
        };
        download.start(server->url(QStringLiteral("/list")));
        if (cancelAt == DownloadStatus(0)) {
            QCOMPARE(download.transfers().size(), 1);
            download.cancel(download.transfers().first());
        }
        QVERIFY(endedOnce(r));
        QTEST(r.statuses(), "statuses");
        QTEST(r.completions.first().result, "result");
        QTEST(r.completions.first().hasStream, "hasStream");
        QTEST(r.completions.first().data, "data");
        QTEST(!server->requests().isEmpty(), "reachedServer");
    }

    void inactivityTimeOut_data()
    {
        QTest::addColumn<int>("timeOut");
        QTest::addColumn<LoopbackServer::Reply>("reply");
        QTest::addColumn<QList<DownloadStatus>>("statuses");
        QTest::addColumn<qint32>("result");

        const QByteArray list = "http://a.example/\r\n";
        const QList<DownloadStatus> whole{FindingResource,   Connecting,        SendingRequest,
                                          MimeTypeAvailable, BeginDownloadData, DownloadingData,
                                          EndDownloadData};
        LoopbackServer::Reply pause = LoopbackServer::textReply(list);
        pause.delayMs = 700;
        QTest::newRow("no stall limit never ends a slow transfer")
            << 0 << pause << whole << DownloadResult::Ok;
        pause.delayMs = 300;
        QTest::newRow("a 5000 ms stall limit outlasts a short pause")
            << 5000 << pause << whole << DownloadResult::Ok;
        // 300 ms stand for the 5000 of the list's rule: the same rule, a shorter wait.
        LoopbackServer::Reply silent = LoopbackServer::textReply(list);
        silent.delayMs = 5000;
        QTest::newRow("the stall limit ends a silent server")
            << 300 << silent << QList<DownloadStatus>{FindingResource, Connecting, SendingRequest}
            << DownloadResult::TimedOut;
        LoopbackServer::Reply headersOnly = LoopbackServer::textReply(list);
        headersOnly.bodyDelayMs = 5000;
        QTest::newRow("headers alone are no data")
            << 300 << headersOnly << whole.first(5) << DownloadResult::TimedOut;
    }

    void inactivityTimeOut()
    {
        QFETCH(int, timeOut);
        QFETCH(LoopbackServer::Reply, reply);
        server->route("/list", reply);
        Downloader download;
        change(download, [&](DownloadSettings &s) { s.timeOutMs = timeOut; });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QTEST(r.statuses(), "statuses");
        QTEST(r.completions.first().result, "result");
        QVERIFY(r.completions.first().hasStream);
        QCOMPARE(Downloader::resultText(r.completions.first().result),
                 timeOut == 300 ? QStringLiteral("The Internet connection has timed out.")
                                : QStringLiteral("Download complete..."));
    }

    void rangeAsksForPartAndRaisesProgress_data()
    {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QList<quint32>>("values");
        QTest::addColumn<QList<quint32>>("maxes");

        QTest::newRow("from 100 to the end") << 100 << 0 << QByteArray("bytes=100-")
                                             << QList<quint32>{100, 100, 100, 100, 100, 119, 119}
                                             << QList<quint32>{100, 100, 100, 100, 119, 119, 119};
        QTest::newRow("the first 500 bytes")
            << 0 << 499 << QByteArray("bytes=0-499") << QList<quint32>{0, 0, 0, 0, 0, 19, 19}
            << QList<quint32>{0, 0, 0, 0, 19, 19, 19};
        QTest::newRow("no range") << 0 << 0 << QByteArray() << QList<quint32>{0, 0, 0, 0, 0, 19, 19}
                                  << QList<quint32>{0, 0, 0, 0, 19, 19, 19};
    }

    void rangeAsksForPartAndRaisesProgress()
    {
        QFETCH(int, begin);
        QFETCH(int, end);
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        Downloader download;
        change(download, [&](DownloadSettings &s) {
            s.rangeBegin = begin;
            s.rangeEnd = end;
        });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QCOMPARE(server->requests().size(), 1);
        QTEST(server->requests().first().header("Range"), "header");
        QTEST(r.values(), "values");
        QTEST(r.maxes(), "maxes");
    }

    void requestHeaders_data()
    {
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("noCache");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<Headers>("seen"); // an empty value: absent

        const QString msie = QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Win32)");
        const QString form = QStringLiteral("Content-Type: application/x-www-form-urlencoded");
        QTest::newRow("the main window's settings")
            << msie << QStringList{form} << true
            << QByteArray("User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Win32)\r\n"
                          "Content-Type: application/x-www-form-urlencoded")
            << Headers{{"User-Agent", msie.toUtf8()},
                       {"Content-Type", "application/x-www-form-urlencoded"},
                       {"Pragma", "no-cache"},
                       {"Cache-Control", "no-cache"}};
        // The platform's HTTP names itself when the request carries no user agent.
        QTest::newRow("an empty user agent sends none of ours")
            << QString() << QStringList{} << false << QByteArray()
            << Headers{{"User-Agent", "Mozilla/5.0"}, {"Pragma", ""}};
        QTest::newRow("an empty first line adds no header lines")
            << QStringLiteral("Kid") << QStringList{QString(), QStringLiteral("X-Later: 1")}
            << false << QByteArray("User-agent: Kid\r\n")
            << Headers{{"User-Agent", "Kid"}, {"X-Later", ""}};
        QTest::newRow("several lines, each its own header")
            << QStringLiteral("Kid")
            << QStringList{QStringLiteral("X-One: 1"), QStringLiteral("X-Two: 2")} << false
            << QByteArray("User-agent: Kid\r\nX-One: 1\r\nX-Two: 2")
            << Headers{{"X-One", "1"}, {"X-Two", "2"}};
    }

    void requestHeaders()
    {
        QFETCH(QString, userAgent);
        QFETCH(QStringList, lines);
        QFETCH(bool, noCache);
        QFETCH(QByteArray, block);
        QFETCH(Headers, seen);
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        Downloader download;
        change(download, [&](DownloadSettings &s) {
            s.userAgent = userAgent;
            s.headerLines = lines;
            s.noCache = noCache;
        });
        QByteArray sentBlock;
        Recorder r(download);
        r.onReport = [&](Download *t, const Report &) { sentBlock = t->requestHeaderBlock(); };
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QCOMPARE(sentBlock, block);
        QCOMPARE(server->requests().size(), 1);
        for (const auto &h : seen)
            QCOMPARE(server->requests().first().header(h.first), h.second);
    }

    void beginningTransactionMayReplaceTheHeaders()
    {
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        Downloader download;
        QString offered;
        setHook(download, &DownloadHooks::request,
                [&](Download *, const QString &url, const QString &, QString &headers) {
                    offered = url + QLatin1Char(' ') + headers;
                    headers = QStringLiteral("X-Instead: yes\r\n");
                    return DownloadResult::Ok;
                });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QCOMPARE(offered, server->url(QStringLiteral("/list")) +
                              QStringLiteral(" Content-Type: application/x-www-form-urlencoded"));
        QCOMPARE(server->requests().first().header("X-Instead"), QByteArray("yes"));
        QCOMPARE(server->requests().first().header("Content-Type"), QByteArray());
    }

    void handlerAnswersEndTheTransfer_data()
    {
        QTest::addColumn<bool>("atRequest"); // else at the response
        QTest::addColumn<bool>("reachedServer");
        QTest::newRow("request headers refused") << true << false;
        QTest::newRow("response refused") << false << true;
    }

    void handlerAnswersEndTheTransfer()
    {
        QFETCH(bool, atRequest);
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        Downloader download;
        constexpr qint32 refusal = DownloadResult::InvalidRequest;
        if (atRequest)
            setHook(
                download, &DownloadHooks::request,
                [](Download *, const QString &, const QString &, QString &) { return refusal; });
        else
            setHook(
                download, &DownloadHooks::response,
                [](Download *, quint32 code, const QString &headers, const QString &, QString &) {
                    return code == 200 && headers.contains(QStringLiteral("text/plain")) ? refusal
                                                                                         : 0;
                });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QCOMPARE(r.completions.first().result, refusal);
        QVERIFY(!r.completions.first().hasStream);
        QTEST(!server->requests().isEmpty(), "reachedServer");
    }

    void dataHandlerMayChangeTheBytes()
    {
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        Downloader download;
        setHook(download, &DownloadHooks::data,
                [](Download *, QByteArray &buffer) { buffer = buffer.toUpper(); });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QCOMPARE(r.completions.first().data, QByteArray("HTTP://A.EXAMPLE/\r\n"));
        // Progress counts what the server sent.
        QCOMPARE(r.collapsed().last().value, quint32(19));
    }

    void downloadingReportsCarryTimings()
    {
        SettableClock clock(QDateTime(QDate(2030, 5, 6), QTime(10, 0)));
        server->route("/list", LoopbackServer::textReply(QByteArray(500, 'x')));
        Downloader download;
        bool advanced = false;
        // Data arrive at once on loopback; the clock moves one second between the first data
        // and the report on them.
        setHook(download, &DownloadHooks::data, [&](Download *, QByteArray &) {
            if (!advanced)
                clock.advanceMSecs(1000);
            advanced = true;
        });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        const QList<Report> reports = r.collapsed();
        QCOMPARE(reports.at(5).status, DownloadingData);
        QCOMPARE(reports.at(5).elapsed, QStringLiteral("00:00:01"));
        QCOMPARE(reports.at(5).speed, QStringLiteral("0.5 kb/sec"));
        QCOMPARE(reports.at(5).estimated, QStringLiteral("00:00:00"));
        QVERIFY(reports.at(6).elapsed.isEmpty());
    }

    void basicAuthentication_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("handler"); // 0 none, 1 gives the right ones, 2 refuses
        QTest::addColumn<qint32>("result");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QByteArray>("data");

        QTest::newRow("Username and Password when the server asks")
            << QStringLiteral("parent") << QStringLiteral("s3cret") << 0 << DownloadResult::Ok
            << quint32(200) << QByteArray("secret list");
        QTest::newRow("a wrong password is refused")
            << QStringLiteral("parent") << QStringLiteral("guess") << 0 << DownloadResult::Aborted
            << quint32(401) << QByteArray();
        QTest::newRow("no credentials at all")
            << QString() << QString() << 0 << DownloadResult::Aborted << quint32(401)
            << QByteArray();
        QTest::newRow("OnAuthenticate gives them")
            << QString() << QString() << 1 << DownloadResult::Ok << quint32(200)
            << QByteArray("secret list");
        QTest::newRow("OnAuthenticate refuses, whatever the properties hold")
            << QStringLiteral("parent") << QStringLiteral("s3cret") << 2 << DownloadResult::Aborted
            << quint32(401) << QByteArray();
    }

    void basicAuthentication()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(int, handler);
        AuthServer auth("parent", "s3cret");
        Downloader download;
        change(download, [&](DownloadSettings &s) {
            s.userName = username;
            s.password = password;
        });
        if (handler)
            setHook(download, &DownloadHooks::authentication,
                    [handler](Download *, QString &user, QString &pass) {
                        user = QStringLiteral("parent");
                        pass = QStringLiteral("s3cret");
                        return handler == 1 ? DownloadResult::Ok : DownloadResult::Aborted;
                    });
        Recorder r(download);
        download.start(auth.url());
        QVERIFY(endedOnce(r));
        QTEST(r.completions.first().result, "result");
        QTEST(r.completions.first().responseCode, "code");
        QTEST(r.completions.first().data, "data");
        QCOMPARE(auth.authorizations.first(), QByteArray()); // nothing before the server asks
        QFETCH(qint32, result);
        if (result == DownloadResult::Ok)
            QCOMPARE(auth.authorizations.last(), "Basic " + QByteArray("parent:s3cret").toBase64());
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint32>("result");
        QTest::addColumn<bool>("beforeReturn");

        QTest::newRow("not an address")
            << QStringLiteral("not an address") << DownloadResult::BadAddress << true;
        QTest::newRow("a web address without a host")
            << QStringLiteral("http://") << DownloadResult::BadAddress << true;
        QTest::newRow("an unknown protocol")
            << QStringLiteral("gopher://a.example/") << DownloadResult::UnknownScheme << true;
        QTest::newRow("nothing listens at the port")
            << QStringLiteral("CLOSED") << DownloadResult::CannotConnect << false;
    }

    void startFailures()
    {
        QFETCH(QString, url);
        QFETCH(bool, beforeReturn);
        if (url == QLatin1String("CLOSED")) {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            url = QStringLiteral("http://127.0.0.1:") + QString::number(closed.serverPort()) +
                  QStringLiteral("/list");
        }
        Downloader download;
        Recorder r(download);
        download.start(url);
        QCOMPARE(r.completions.size(), beforeReturn ? 1 : 0);
        QVERIFY(endedOnce(r));
        QTEST(r.completions.first().result, "result");
        QCOMPARE(r.completions.first().hasStream, !beforeReturn);
        QVERIFY(download.transfers().isEmpty());
    }

    void certificateChecks_data()
    {
        QTest::addColumn<bool>("rogue");
        QTest::addColumn<bool>("trustAuthority");
        QTest::addColumn<bool>("toPlainHttp");
        QTest::addColumn<qint32>("result");
        QTest::addColumn<quint32>("problem");

        QTest::newRow("signed by a trusted authority")
            << false << true << false << DownloadResult::Ok << quint32(0);
        QTest::newRow("self-signed")
            << true << true << false << DownloadResult::SecurityProblem << quint32(12045);
        QTest::newRow("signed by an authority nobody trusts")
            << false << false << false << DownloadResult::SecurityProblem << quint32(12045);
        QTest::newRow("redirected from https to plain http")
            << false << true << true << DownloadResult::SecurityProblem << quint32(0);
    }

    void certificateChecks()
    {
        QFETCH(bool, rogue);
        QFETCH(bool, trustAuthority);
        QFETCH(bool, toPlainHttp);
        server->enableTls(rogue ? LoopbackServer::Identity::Rogue
                                : LoopbackServer::Identity::Trusted);
        if (trustAuthority)
            HttpBinding::addTrustedCertificates(LoopbackServer::testAuthority());
        LoopbackServer plain;
        plain.route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        server->redirect("/from", plain.url(QStringLiteral("/list")));
        Downloader download;
        quint32 problem = 0;
        // Answering Ok would waive the check on the moniker platform; here it cannot.
        setHook(download, &DownloadHooks::securityProblem, [&](Download *, quint32 p) {
            problem = p;
            return DownloadResult::Ok;
        });
        Recorder r(download);
        download.start(
            server->url(toPlainHttp ? QStringLiteral("/from") : QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QTEST(r.completions.first().result, "result");
        QTEST(problem, "problem");
        QFETCH(qint32, result);
        if (result != DownloadResult::Ok)
            QVERIFY(r.completions.first().data.isEmpty());
        QVERIFY(plain.requests().isEmpty());
    }

    void waitForEndReturnsAfterTheCompletion()
    {
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        Downloader download;
        change(download, [](DownloadSettings &s) { s.waitForEnd = true; });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QCOMPARE(r.completions.size(), 1);
        QCOMPARE(r.completions.first().result, DownloadResult::Ok);
        QCOMPARE(r.completions.first().data, QByteArray("http://a.example/\r\n"));
        QVERIFY(download.transfers().isEmpty());
    }

    void destroyingTheComponentEndsItsTransfers()
    {
        LoopbackServer::Reply slow = LoopbackServer::textReply("http://a.example/\r\n");
        slow.delayMs = 300;
        server->route("/list", slow);
        auto download = std::make_unique<Downloader>();
        Recorder r(*download);
        download->start(server->url(QStringLiteral("/list")));
        QTRY_COMPARE(r.reports.size(), 3); // the request is on its way
        download.reset();
        QTest::qWait(600); // past the server's answer: nothing may be reported
        QVERIFY(r.completions.isEmpty());
        QCOMPARE(r.reports.size(), 3);
    }

    // Each method sends its verb and its body, read where the settings say.
    void methodsSendTheirVerbAndBody_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("customVerb");
        QTest::addColumn<QByteArray>("putFile"); // written to a file for a Put
        QTest::addColumn<qint32>("result");
        QTest::addColumn<QByteArray>("request"); // verb, path and body as the server saw them

        using M = DownloadSettings::Method;
        QTest::newRow("get") << int(M::Get) << QByteArray() << QByteArray() << DownloadResult::Ok
                             << QByteArray("GET /list ");
        QTest::newRow("post") << int(M::Post) << QByteArray() << QByteArray() << DownloadResult::Ok
                              << QByteArray("POST /list a=1");
        QTest::newRow("put a file's content")
            << int(M::Put) << QByteArray() << QByteArray("from the file") << DownloadResult::Ok
            << QByteArray("PUT /list from the file");
        QTest::newRow("put without its file") << int(M::Put) << QByteArray() << QByteArray()
                                              << DownloadResult::AccessDenied << QByteArray();
        QTest::newRow("a custom verb") << int(M::Custom) << QByteArray("PATCH") << QByteArray()
                                       << DownloadResult::Ok << QByteArray("PATCH /list ");
        QTest::newRow("custom without a verb") << int(M::Custom) << QByteArray() << QByteArray()
                                               << DownloadResult::InvalidArgument << QByteArray();
    }

    void methodsSendTheirVerbAndBody()
    {
        QFETCH(int, method);
        QFETCH(QByteArray, customVerb);
        QFETCH(QByteArray, putFile);
        server->route("/list", LoopbackServer::textReply("http://a.example/\r\n"));
        if (!putFile.isEmpty())
            folder->write(QStringLiteral("body"), putFile);
        Downloader download;
        change(download, [&](DownloadSettings &s) {
            s.method = DownloadSettings::Method(method);
            s.customVerb = customVerb;
            s.postData = "a=1";
            s.putFileName = folder->file(QStringLiteral("body"));
        });
        Recorder r(download);
        download.start(server->url(QStringLiteral("/list")));
        QVERIFY(endedOnce(r));
        QTEST(r.completions.first().result, "result");
        QFETCH(QByteArray, request);
        QCOMPARE(requestLines(*server),
                 request.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{request});
    }

    void statusText_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("text");
        const char *texts[] = {"Finding resource...",
                               "Connecting...",
                               "Server redirecting client...",
                               "Beginning to download data...",
                               "Downloading data...",
                               "Ending data download...",
                               "Beginning to download components...",
                               "Installing components...",
                               "Ending component download...",
                               "Using cached copy...",
                               "Sending request...",
                               "CLSID available...",
                               "MIME type available...",
                               "Cache file name available..."};
        for (quint32 code = 1; code <= 14; ++code)
            QTest::addRow("%u", code) << code << QString::fromLatin1(texts[code - 1]);
        QTest::newRow("0") << quint32(0) << QStringLiteral("Bindstatus Unknown");
        QTest::newRow("15") << quint32(15) << QStringLiteral("Bindstatus Unknown");
        QTest::newRow("largest") << quint32(0xFFFFFFFF) << QStringLiteral("Bindstatus Unknown");
    }

    void statusText()
    {
        QFETCH(quint32, code);
        QTEST(Downloader::statusText(DownloadStatus(code)), "text");
    }

    void resultText_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("text");
        const QList<QPair<quint32, const char *>> rows{
            {0, "Download complete..."},
            {0x80004004, "Cancelled ..."},
            {0x80030005, "Unable to access the storage object."},
            {0x800401E0,
             "The operation was unable to connect to the storage, possibly because a network "
             "device could not be connected to. For more information, see "
             "IMoniker::BindToObject."},
            {0x800401E1, "The operation could not be completed within the time limit specified "
                         "by the bind context's BIND_OPTS structure."},
            {0x800401E4, "A moniker could not be created because of invalid URL syntax."},
            {0x800401E7,
             "An intermediate object was found but it did not support an interface required "
             "for an operation. For example, an item moniker returns this value if its "
             "container does not support the IOleItemContainer interface."},
            {0x800401ED, "The object identified by the moniker does not have its own storage."},
            {0x8007000E, "There was insufficient memory ..."},
            {0x80070057, "One or more parameters are invalid."},
            {0x800C0002, "The URL could not be parsed."},
            {0x800C0003, "No Internet session was established."},
            {0x800C0004, "The attempt to connect to the Internet has failed."},
            {0x800C0005, "The server or proxy was not found."},
            {0x800C0006, "The object was not found."},
            {0x800C0007,
             "An Internet connection was established, but the data cannot be retrieved."},
            {0x800C0008, "The download has failed (the connection was interrupted)."},
            {0x800C0009, "Authentication is needed to access the object."},
            {0x800C000A, "The object is not in one of the acceptable MIME types."},
            {0x800C000B, "The Internet connection has timed out."},
            {0x800C000C, "The request was invalid."},
            {0x800C000D, "The protocol is not known and no pluggable protocols have been entered "
                         "that match."},
            {0x800C000E, "A security problem was encountered."},
            {0x800C000F, "The object could not be loaded."},
            {0x800C0010, "CoCreateInstance failed."},
            {0x800C0011, "Use the default action."},
            {0x800C0013, "The requested option is unknown."},
            {0x800C0014, "The request is being redirected."},
            {0x800C0015, "The request is being redirected to a directory."},
            {0x800C0016, "The requested resource could not be locked."},
            // Everything else: "Error: " and the code as a signed number.
            {0x80004005, "Error: -2147467259"},
            {0x800C0012, "Error: -2146697198"},
            {0x800C0001, "Error: -2146697215"},
            {1, "Error: 1"},
            {0x7FFFFFFF, "Error: 2147483647"},
        };
        for (const auto &row : rows)
            QTest::addRow("0x%08X", row.first) << row.first << QString::fromLatin1(row.second);
    }

    void resultText()
    {
        QFETCH(quint32, code);
        QTEST(Downloader::resultText(qint32(code)), "text");
    }
};

WISPLET_TEST_MAIN(TestDownloader)
#include "TestDownloader.moc"
