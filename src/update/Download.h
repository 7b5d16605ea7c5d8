#pragma once

#include "update/Downloader.h"

#include <QBuffer>
#include <QDateTime>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

class QAuthenticator;
class QFile;
class QTemporaryFile;

// One fetch started by Downloader::start, with its own copy of the component's settings.
// It drives the platform's request step by step (start, request headers, response, data, end),
// raises the component's events and reports completion exactly once.
class Download : public QObject {
    Q_OBJECT
public:
    ~Download() override;

    QString url() const { return m_url; }
    // The address the data came from, after any redirects.
    QUrl finalUrl() const { return m_current; }
    // HTTP status of the latest response; 0 before one arrived.
    quint32 responseCode() const { return m_responseCode; }
    bool cancelRequested() const { return m_cancel; }
    bool timedOut() const { return m_timedOut; }
    bool inRedirect() const { return m_inRedirect; }
    // Whether the transport proved that the body arrived whole: a Content-Length that was met,
    // or a chunked body's last chunk. A body that only the closing of the connection ends is
    // not proven, since the platform's HTTP does not tell a clean TLS close from a cut.
    bool bodyEndProven() const { return m_endProven; }
    // The body went past the component's limit.
    bool bodyLimitReached() const { return m_tooLarge; }
    // The temporary file that holds the body, for the completion handler to keep beyond the
    // event; null when the body is in memory or was taken already.
    std::unique_ptr<QTemporaryFile> takeSpoolFile();
    // The header block handed to the platform with the request.
    QByteArray requestHeaderBlock() const { return m_headerBlock; }

    // The component's settings as they were when this transfer started.
    const DownloadSettings &settings() const { return m_settings; }

signals:
    // The completion has been reported.
    void ended();

private:
    friend class Downloader;
    Download(Downloader *owner, const QString &url);

    // The steps, in the order the platform reaches them.
    void startBinding();
    void beginningTransaction();
    void sendRequest();
    void response();
    void dataAvailable();
    void stopBinding();

    void redirectTo(const QUrl &target);
    void authenticate(QNetworkReply *reply, QAuthenticator *authenticator);
    void securityProblem(const QList<QSslError> &errors);
    // A progress report; false (and the transfer aborted) when a cancel was waiting.
    bool progress(DownloadStatus status, quint32 value, quint32 max, const QString &text);
    void abortBinding();
    void complete(QIODevice *stream, qint32 result);
    void dropReply();
    qint32 resultOf(QNetworkReply::NetworkError error) const;
    quint32 withRange(quint32 value) const;

    QPointer<Downloader> m_owner;
    QString m_url;
    QUrl m_current;

    const DownloadSettings m_settings;

    QByteArray m_data;
    QBuffer m_stream;
    std::unique_ptr<QTemporaryFile> m_spool;
    QIODevice *m_sink = &m_stream;
    qint64 m_bodyBytes = 0;
    QByteArray m_headerBlock;
    QByteArray m_body;
    QTimer *m_inactivity = nullptr;
    QDateTime m_startTime;
    QPointer<QNetworkReply> m_reply;
    quint32 m_bytesRead = 0;
    quint32 m_responseCode = 0;
    quint32 m_contentLength = 0; // 0 when the response did not announce one
    int m_redirectsLeft = 20;
    bool m_timedOut = false;
    bool m_cancel = false;
    bool m_inRedirect = false;
    bool m_askedForCredentials = false;
    bool m_redirecting = false;
    bool m_securityFailed = false;
    bool m_responded = false;
    bool m_done = false;
    bool m_endProven = false;
    bool m_tooLarge = false;
    bool m_sinkFailed = false;
};
