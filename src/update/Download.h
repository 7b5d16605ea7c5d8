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

// One fetch started by Downloader::Download, with its own copy of the component's settings.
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

    // Copies of the component's settings.
    qint32 timeOut() const { return m_timeOut; }
    quint32 bindVerb() const { return m_bindVerb; }
    quint32 bindFlags() const { return m_bindFlags; }
    quint32 codePage() const { return m_codePage; }
    quint32 bindInfoFlags() const { return 0; }
    QString extraInfo() const { return m_extraInfo; }
    QString securityDescriptor() const { return m_securityDescriptor; }
    bool inheritHandle() const { return m_inheritHandle; }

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

    // Copies of the settings.
    qint32 m_timeOut;
    QByteArray m_postData;
    QString m_putFileName;
    QStringList m_headerLines;
    QString m_password;
    QString m_userName;
    QString m_customVerb;
    QString m_extraInfo;
    QString m_securityDescriptor;
    QString m_userAgent;
    qint32 m_rangeBegin;
    qint32 m_rangeEnd;
    bool m_inheritHandle;
    quint32 m_bindVerb;
    quint32 m_bindFlags;
    quint32 m_codePage;
    Downloader::TBindInfoOptions m_options;

    QByteArray m_data;
    QBuffer m_stream;
    std::unique_ptr<QTemporaryFile> m_spool;
    QIODevice *m_sink = &m_stream;
    QString m_spoolFileTemplate;
    qint64 m_bodyLimit;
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
