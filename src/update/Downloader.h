#pragma once

#include "update/DownloadStatus.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class Download;

// What a transfer asks for and how it is carried. Each start() copies it, so changing it
// afterwards leaves running transfers alone.
struct DownloadSettings {
    enum class Method { Get, Post, Put, Custom };

    Method method = Method::Get;
    QByteArray customVerb; // the verb when method is Custom
    QByteArray postData;   // the body of a Post
    QString putFileName;   // the file whose whole content is the body of a Put
    // Extra request header lines; an empty first line stands for none at all.
    QStringList headerLines{QStringLiteral("Content-Type: application/x-www-form-urlencoded")};
    QString userAgent; // empty: none of ours
    // A byte range to ask for; 0 and 0 mean the whole resource. Progress counts start at begin.
    qint32 rangeBegin = 0;
    qint32 rangeEnd = 0;
    // Given when the server asks and no authentication hook answers.
    QString userName;
    QString password;
    // A transfer that receives no data for this long ends as TimedOut; 0 means never.
    int timeOutMs = 0;
    // Neither this program nor a cache or proxy on the way may answer from a stored copy.
    bool noCache = false;
    // start() returns only once the transfer has ended.
    bool waitForEnd = false;
    // Where the body goes: empty keeps it in memory; otherwise a temporary file made from this
    // template (QTemporaryFile's XXXXXX), so a large body never sits in memory.
    QString spoolFileTemplate;
    // A body longer than this many bytes ends the transfer as TooLarge; 0 means no limit.
    qint64 bodyLimit = 0;
};

// Hooks into the steps of a transfer, for users that need more than progress and completion.
// Each is optional; an answer other than DownloadResult::Ok ends the transfer with it.
struct DownloadHooks {
    // May replace the additional header block before the request goes out.
    std::function<qint32(Download *download, const QString &url, const QString &headers,
                         QString &additionalHeaders)>
        request;
    // The response's status and headers, before its body.
    std::function<qint32(Download *download, quint32 status, const QString &responseHeaders,
                         const QString &requestHeaders, QString &additionalRequestHeaders)>
        response;
    // Ok hands the server the user name and password the hook left in the arguments.
    std::function<qint32(Download *download, QString &userName, QString &password)> authentication;
    // May replace the bytes just received before they join the body.
    std::function<void(Download *download, QByteArray &buffer)> data;
    // Told of a certificate problem; the transfer fails whatever the hook answers.
    std::function<qint32(Download *download, quint32 problem)> securityProblem;
};

// Fetches web resources in the background and reports progress and completion. Built on the
// platform's HTTP (platform/HttpBinding): certificate checks are Qt's and are never waived.
class Downloader : public QObject {
    Q_OBJECT
public:
    using ProgressHandler = std::function<void(Download *download, quint32 progress, quint32 total,
                                               DownloadStatus status, const QString &statusText,
                                               const QString &elapsedTime, const QString &speed,
                                               const QString &estimatedTime)>;
    // stream is the received data, positioned at its end, valid only during the call; null when
    // the transfer ended before a body (refused, cancelled early, empty by its length).
    using CompletionHandler =
        std::function<void(Download *download, QIODevice *stream, qint32 result)>;

    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    const DownloadSettings &settings() const { return m_settings; }
    void setSettings(const DownloadSettings &settings) { m_settings = settings; }
    const DownloadHooks &hooks() const { return m_hooks; }
    void setHooks(const DownloadHooks &hooks) { m_hooks = hooks; }
    const ProgressHandler &progressHandler() const { return m_progressHandler; }
    void setProgressHandler(const ProgressHandler &handler) { m_progressHandler = handler; }
    const CompletionHandler &completionHandler() const { return m_completionHandler; }
    void setCompletionHandler(const CompletionHandler &handler) { m_completionHandler = handler; }

    // Starts one transfer and returns at once, unless the settings say waitForEnd; everything
    // else arrives through the handlers. A URL that cannot be fetched is reported through the
    // completion handler before start returns.
    void start(const QString &address);
    // Stops a running transfer as soon as the event loop runs again, whatever it waits for
    // (even a server that never answers); its completion then reports Aborted.
    void cancel(Download *transfer);

    // Transfers started and not yet completed.
    const QList<Download *> &transfers() const { return m_transfers; }

    static QString statusText(DownloadStatus status);
    static QString resultText(qint32 code);

private:
    friend class Download;
    DownloadSettings m_settings;
    DownloadHooks m_hooks;
    ProgressHandler m_progressHandler;
    CompletionHandler m_completionHandler;
    QList<Download *> m_transfers;
};
