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

    using TOnProgressEvent = std::function<void(
        Download *download, quint32 progress, quint32 total, DownloadStatus status,
        const QString &statusText, const QString &elapsedTime, const QString &speed,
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

    // Properties, in their declared order.
    qint32 TimeOut = 0; // inactivity time-out of each transfer in ms; 0 means none
    QString ExtraInfo;  // kept and copied; HTTP has no place for it
    QString CustomVerb; // the verb when Method is Custom
    TCodePageOption Codepage = TCodePageOption::Ansi;
    TBindVerbOption Method = TBindVerbOption::Get;
    // Asynchronous: start returns at once. NoWriteCache, Pragma_No_Cache, Resynchronize and
    // OfflineOperation set the request's cache rules; the others are kept and copied only.
    TBindInfoOptions Options = defaultOptions();
    TUrlEncodeOptions UrlEncode; // kept only: requests are built without URL-encoding
    TSecurity Security;          // kept and copied; HTTP has no place for it
    TRange Range;                // 0 and 0: the whole resource
    QString Password;            // given when the server asks and no OnAuthenticate is set
    QString Username;
    QString PutFileName; // file whose whole content is the body of a Put
    QStringList AdditionalHeader{QStringLiteral("Content-Type: application/x-www-form-urlencoded")};
    QByteArray PostData; // body of a Post
    QString UserAgent = readSystemUserAgent();

    TOnProgressEvent OnProgress;
    TBeginningTransactionEvent OnBeginningTransaction;
    TOnResponseEvent OnResponse;
    TAuthenticateEvent OnAuthenticate;
    TOnCompleteEvent OnComplete;
    TOnDataEvent OnData;
    TOnSecurityProblemEvent OnSecurityProblem;

    // The numbers derived from Method, Codepage and Options that each transfer carries.
    quint32 bindVerb() const;
    quint32 codePage() const;
    quint32 bindFlags() const { return quint32(Options.toInt()); }

    static TBindInfoOptions defaultOptions();
    // The user agent of the system's browser. This platform keeps none for programs to read,
    // so it is empty and the platform's HTTP names itself.
    static QString readSystemUserAgent();

    // Starts one transfer and returns at once; everything else arrives through the events. A
    // URL that cannot be fetched is reported through OnComplete before start returns.
    // Without Asynchronous in Options it returns only after the completion.
    void start(const QString &URL);
    // Asks a running transfer to stop at its next step; reports nothing itself.
    void cancel(Download *transfer);

    // Transfers started and not yet completed.
    const QList<Download *> &transfers() const { return m_transfers; }

    static QString statusText(DownloadStatus status);
    static QString resultText(qint32 code);

private:
    friend class Download;
    QList<Download *> m_transfers;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Downloader::TBindInfoOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Downloader::TUrlEncodeOptions)
