#pragma once

#include "update/DownloadStatus.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class Download;

// Fetches one web resource at a time in the background and reports progress and completion
// through its events. Each start() makes a Download that copies the settings below, so
// changing them afterwards leaves running transfers alone. Built on the platform's HTTP
// (platform/HttpBinding): certificate checks are Qt's and are never waived.
class Downloader : public QObject {
    Q_OBJECT
public:
    enum class TBindVerbOption { Get, Post, Put, Custom };
    enum class TCodePageOption { Ansi, OEM, Mac, ThreadsAnsi, Symbol, UTF7, UTF8 };
    // Member i stands for the bind flag 2^i.
    enum TBindInfoOption : quint32 {
        Asynchronous = 1u << 0,
        AsyncStorage = 1u << 1,
        NoProgressiveRendering = 1u << 2,
        OfflineOperation = 1u << 3,
        GetNewestVersion = 1u << 4,
        NoWriteCache = 1u << 5,
        NeedFile = 1u << 6,
        PullData = 1u << 7,
        IgnoreSecurityProblem = 1u << 8,
        Resynchronize = 1u << 9,
        Hyperlink = 1u << 10,
        No_UI = 1u << 11,
        SilentOperation = 1u << 12,
        Pragma_No_Cache = 1u << 13,
        GetClassObject = 1u << 14,
        Reserved_1 = 1u << 15,
        Free_Threaded = 1u << 16,
        Direct_Read = 1u << 17,
        Forms_Submit = 1u << 18,
        GetFromCache_If_Net_Fail = 1u << 19,
        FromDownloadComponent = 1u << 20,
        Fwd_Back = 1u << 21,
        Reserved_2 = 1u << 22,
        Reserved_3 = 1u << 23,
    };
    Q_DECLARE_FLAGS(TBindInfoOptions, TBindInfoOption)
    enum TUrlEncodeOption : quint32 { PostDataEncode = 1u << 0, ExtraInfoEncode = 1u << 1 };
    Q_DECLARE_FLAGS(TUrlEncodeOptions, TUrlEncodeOption)

    struct TSecurity {
        bool InheritHandle = false;
        QString Descriptor;
    };
    struct TRange {
        qint32 RangeBegin = 0;
        qint32 RangeEnd = 0;
    };

    using TOnProgressEvent = std::function<void(Download *download, quint32 progress, quint32 total,
                                                DownloadStatus status, const QString &statusText,
                                                const QString &elapsedTime, const QString &speed,
                                                const QString &estimatedTime)>;
    // stream is the received data, positioned at its end, valid only during the call; null when
    // the transfer ended before a body (refused, cancelled early, empty by its length).
    using TOnCompleteEvent =
        std::function<void(Download *download, QIODevice *stream, qint32 result)>;
    // May replace the additional header block; a result other than Ok ends the transfer
    // with that result.
    using TBeginningTransactionEvent =
        std::function<qint32(Download *download, const QString &url, const QString &headers,
                             QString &additionalHeaders)>;
    // A result other than Ok ends the transfer with that result, before its body.
    using TOnResponseEvent = std::function<qint32(
        Download *download, quint32 responseCode, const QString &responseHeaders,
        const QString &requestHeaders, QString &additionalRequestHeaders)>;
    // Ok hands the server the user name and password the handler left in the arguments.
    using TAuthenticateEvent =
        std::function<qint32(Download *download, QString &userName, QString &password)>;
    // May replace the bytes just received before they join the data.
    using TOnDataEvent = std::function<void(Download *download, QByteArray &buffer)>;
    // Told of a certificate problem; the transfer fails whatever the handler answers.
    using TOnSecurityProblemEvent = std::function<qint32(Download *download, quint32 problem)>;

    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    // Properties, in their declared order; each transfer copies them when it starts.
    // Inactivity time-out of each transfer in ms; 0 means none.
    qint32 timeOut() const { return m_timeOut; }
    void setTimeOut(qint32 value) { m_timeOut = value; }
    // Kept and copied; HTTP has no place for it.
    const QString &extraInfo() const { return m_extraInfo; }
    void setExtraInfo(const QString &value) { m_extraInfo = value; }
    // The verb when the method is Custom.
    const QString &customVerb() const { return m_customVerb; }
    void setCustomVerb(const QString &value) { m_customVerb = value; }
    TCodePageOption codePageOption() const { return m_codePageOption; }
    void setCodePageOption(TCodePageOption value) { m_codePageOption = value; }
    TBindVerbOption method() const { return m_method; }
    void setMethod(TBindVerbOption value) { m_method = value; }
    // Asynchronous: start returns at once. NoWriteCache, Pragma_No_Cache, Resynchronize and
    // OfflineOperation set the request's cache rules; the others are kept and copied only.
    const TBindInfoOptions &options() const { return m_options; }
    void setOptions(const TBindInfoOptions &value) { m_options = value; }
    // Kept only: requests are built without URL-encoding.
    const TUrlEncodeOptions &urlEncode() const { return m_urlEncode; }
    void setUrlEncode(const TUrlEncodeOptions &value) { m_urlEncode = value; }
    // Kept and copied; HTTP has no place for it.
    const TSecurity &security() const { return m_security; }
    void setSecurity(const TSecurity &value) { m_security = value; }
    // 0 and 0: the whole resource.
    const TRange &range() const { return m_range; }
    void setRange(const TRange &value) { m_range = value; }
    // Given when the server asks and no authentication handler is set.
    const QString &password() const { return m_password; }
    void setPassword(const QString &value) { m_password = value; }
    const QString &userName() const { return m_userName; }
    void setUserName(const QString &value) { m_userName = value; }
    // File whose whole content is the body of a Put.
    const QString &putFileName() const { return m_putFileName; }
    void setPutFileName(const QString &value) { m_putFileName = value; }
    const QStringList &additionalHeader() const { return m_additionalHeader; }
    void setAdditionalHeader(const QStringList &value) { m_additionalHeader = value; }
    // Body of a Post.
    const QByteArray &postData() const { return m_postData; }
    void setPostData(const QByteArray &value) { m_postData = value; }
    const QString &userAgent() const { return m_userAgent; }
    void setUserAgent(const QString &value) { m_userAgent = value; }
    // Where the body goes: empty keeps it in memory; otherwise a temporary file made from this
    // template (QTemporaryFile's XXXXXX), so a large body never sits in memory.
    const QString &spoolFileTemplate() const { return m_spoolFileTemplate; }
    void setSpoolFileTemplate(const QString &value) { m_spoolFileTemplate = value; }
    // A body longer than this many bytes ends the transfer with DownloadResult::TooLarge;
    // 0 means no limit.
    qint64 bodyLimit() const { return m_bodyLimit; }
    void setBodyLimit(qint64 value) { m_bodyLimit = value; }
    const TOnProgressEvent &progressHandler() const { return m_progressHandler; }
    void setProgressHandler(const TOnProgressEvent &value) { m_progressHandler = value; }
    const TBeginningTransactionEvent &requestHandler() const { return m_requestHandler; }
    void setRequestHandler(const TBeginningTransactionEvent &value) { m_requestHandler = value; }
    const TOnResponseEvent &responseHandler() const { return m_responseHandler; }
    void setResponseHandler(const TOnResponseEvent &value) { m_responseHandler = value; }
    const TAuthenticateEvent &authenticationHandler() const { return m_authenticationHandler; }
    void setAuthenticationHandler(const TAuthenticateEvent &value)
    {
        m_authenticationHandler = value;
    }
    const TOnCompleteEvent &completionHandler() const { return m_completionHandler; }
    void setCompletionHandler(const TOnCompleteEvent &value) { m_completionHandler = value; }
    const TOnDataEvent &dataHandler() const { return m_dataHandler; }
    void setDataHandler(const TOnDataEvent &value) { m_dataHandler = value; }
    const TOnSecurityProblemEvent &securityProblemHandler() const
    {
        return m_securityProblemHandler;
    }
    void setSecurityProblemHandler(const TOnSecurityProblemEvent &value)
    {
        m_securityProblemHandler = value;
    }

    // The numbers derived from the method, the code page and the options that each transfer
    // carries.
    quint32 bindVerb() const;
    quint32 codePage() const;
    quint32 bindFlags() const { return quint32(m_options.toInt()); }

    static TBindInfoOptions defaultOptions();
    // The user agent of the system's browser. This platform keeps none for programs to read,
    // so it is empty and the platform's HTTP names itself.
    static QString readSystemUserAgent();

    // Starts one transfer and returns at once; everything else arrives through the events. A
    // URL that cannot be fetched is reported through the completion handler before start returns.
    // Without Asynchronous in the options it returns only after the completion.
    void start(const QString &URL);
    // Stops a running transfer as soon as the event loop runs again, whatever it waits for
    // (even a server that never answers); its completion then reports Aborted.
    void cancel(Download *transfer);

    // Transfers started and not yet completed.
    const QList<Download *> &transfers() const { return m_transfers; }

    static QString statusText(DownloadStatus status);
    static QString resultText(qint32 code);

private:
    friend class Download;
    qint32 m_timeOut = 0;
    QString m_extraInfo;
    QString m_customVerb;
    TCodePageOption m_codePageOption = TCodePageOption::Ansi;
    TBindVerbOption m_method = TBindVerbOption::Get;
    TBindInfoOptions m_options = defaultOptions();
    TUrlEncodeOptions m_urlEncode;
    TSecurity m_security;
    TRange m_range;
    QString m_password;
    QString m_userName;
    QString m_putFileName;
    QStringList m_additionalHeader{
        QStringLiteral("Content-Type: application/x-www-form-urlencoded")};
    QByteArray m_postData;
    QString m_userAgent = readSystemUserAgent();
    QString m_spoolFileTemplate;
    qint64 m_bodyLimit = 0;
    TOnProgressEvent m_progressHandler;
    TBeginningTransactionEvent m_requestHandler;
    TOnResponseEvent m_responseHandler;
    TAuthenticateEvent m_authenticationHandler;
    TOnCompleteEvent m_completionHandler;
    TOnDataEvent m_dataHandler;
    TOnSecurityProblemEvent m_securityProblemHandler;
    QList<Download *> m_transfers;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Downloader::TBindInfoOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Downloader::TUrlEncodeOptions)
