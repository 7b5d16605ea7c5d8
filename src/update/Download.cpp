#include "update/Download.h"

#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/HttpBinding.h"
#include "update/TransferTiming.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSslError>
#include <QTemporaryFile>

namespace {
// The certificate problems as the moniker platform numbered them for the security problem handler.
constexpr quint32 ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
constexpr quint32 ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
constexpr quint32 ERROR_INTERNET_INVALID_CA = 12045;
constexpr quint32 ERROR_INTERNET_SEC_CERT_ERRORS = 12055;
constexpr quint32 ERROR_INTERNET_SEC_CERT_REVOKED = 12170;

quint32 problemCode(const QSslError &e)
{
    switch (e.error()) {
    case QSslError::CertificateNotYetValid:
    case QSslError::CertificateExpired:
        return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
    case QSslError::HostNameMismatch:
        return ERROR_INTERNET_SEC_CERT_CN_INVALID;
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::InvalidCaCertificate:
        return ERROR_INTERNET_INVALID_CA;
    case QSslError::CertificateRevoked:
        return ERROR_INTERNET_SEC_CERT_REVOKED;
    default:
        return ERROR_INTERNET_SEC_CERT_ERRORS;
    }
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString headerText(const QList<QNetworkReply::RawHeaderPair> &headers)
{
    QByteArray text;
    for (const auto &h : headers)
        text += h.first + ": " + h.second + "\r\n";
    return QString::fromLatin1(text);
}
} // namespace

Download::Download(Downloader *owner, const QString &url)
    : m_owner(owner)
    , m_url(url)
    , m_settings(owner->settings())
{
    m_stream.setBuffer(&m_data);
    m_stream.open(QIODevice::ReadWrite);
}

std::unique_ptr<QTemporaryFile> Download::takeSpoolFile()
{
    if (m_spool)
        m_sink = &m_stream;
    return std::move(m_spool);
}

Download::~Download()
{
    m_done = true;
    dropReply();
}

quint32 Download::withRange(quint32 value) const
{
    return value + quint32(m_settings.rangeBegin);
}

void Download::startBinding()
{
    if (m_done)
        return;
    if (m_cancel) {
        complete(nullptr, DownloadResult::Aborted);
        return;
    }
    if (!m_settings.spoolFileTemplate.isEmpty()) {
        m_spool = std::make_unique<QTemporaryFile>(m_settings.spoolFileTemplate);
        if (!m_spool->open()) {
            m_spool.reset();
            complete(nullptr, DownloadResult::AccessDenied);
            return;
        }
        m_sink = m_spool.get();
    }
    if (!progress(DownloadStatus::FindingResource, 0, 0, m_current.host()))
        return;
    beginningTransaction();
}

void Download::beginningTransaction()
{
    if (m_done)
        return;
    if (m_cancel) {
        complete(nullptr, DownloadResult::Aborted);
        return;
    }
    QByteArray block;
    if (!m_settings.userAgent.isEmpty())
        block += "User-agent: " + m_settings.userAgent.toUtf8() + "\r\n";
    if (m_settings.rangeBegin != 0 || m_settings.rangeEnd != 0) {
        block += "Range: bytes=" + QByteArray::number(m_settings.rangeBegin) + '-';
        if (m_settings.rangeEnd != 0)
            block += QByteArray::number(m_settings.rangeEnd);
        block += "\r\n";
    }
    // An empty first line stands for "no extra headers", whatever follows it.
    if (!m_settings.headerLines.isEmpty() && !m_settings.headerLines.first().isEmpty())
        block += m_settings.headerLines.join(QStringLiteral("\r\n")).toUtf8();

    if (m_owner && m_owner->hooks().request) {
        const auto handler = m_owner->hooks().request;
        QString additional = QString::fromUtf8(block);
        qint32 answer = DownloadResult::Ok;
        QPointer<Download> self(this);
        if (!HandlerGuard::run([&] { answer = handler(this, m_url, QString(), additional); }))
            answer = DownloadResult::Aborted;
        if (!self || m_done)
            return;
        if (answer != DownloadResult::Ok) {
            complete(nullptr, answer);
            return;
        }
        block = additional.toUtf8();
    }
    m_headerBlock = block;

    if (m_settings.method == DownloadSettings::Method::Put) {
        QFile f(m_settings.putFileName);
        if (!f.open(QIODevice::ReadOnly)) {
            complete(nullptr, DownloadResult::AccessDenied);
            return;
        }
        m_body = f.readAll();
    } else if (m_settings.method == DownloadSettings::Method::Post) {
        m_body = m_settings.postData;
    }
    if (m_settings.method == DownloadSettings::Method::Custom && m_settings.customVerb.isEmpty()) {
        complete(nullptr, DownloadResult::InvalidArgument);
        return;
    }

    m_inactivity = new QTimer(this);
    m_inactivity->setSingleShot(true);
    connect(m_inactivity, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        abortBinding();
    });
    m_timedOut = false;
    if (m_settings.timeOutMs > 0) {
        m_inactivity->setInterval(m_settings.timeOutMs);
        m_inactivity->start();
    }
    connect(&HttpBinding::manager(), &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                if (reply == m_reply)
                    authenticate(reply, authenticator);
            });
    sendRequest();
}

void Download::sendRequest()
{
    QNetworkRequest request(m_current);
    // Redirects are followed here, so every hop is reported and checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (m_settings.noCache) {
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        // Caches and proxies on the way must not answer from a stored copy either.
        request.setRawHeader("Pragma", "no-cache");
        request.setRawHeader("Cache-Control", "no-cache");
    }
    for (const QByteArray &line : m_headerBlock.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.setRawHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }

    QByteArray verb = "GET";
    QByteArray body;
    // A redirect is always followed with GET, whatever the first request was.
    if (!m_inRedirect) {
        switch (m_settings.method) {
        case DownloadSettings::Method::Get:
            break;
        case DownloadSettings::Method::Post:
            verb = "POST";
            body = m_body;
            break;
        case DownloadSettings::Method::Put:
            verb = "PUT";
            body = m_body;
            break;
        case DownloadSettings::Method::Custom:
            verb = m_settings.customVerb;
            body = m_body;
            break;
        }
    }

    m_responded = false;
    m_redirecting = false;
    m_reply = HttpBinding::start(request, verb, body);
    QNetworkReply *reply = m_reply;
    // The platform holds no more than this of the body for us: we take it as it comes.
    reply->setReadBufferSize(1 << 20);
    connect(reply, &QNetworkReply::requestSent, this,
            [this] { progress(DownloadStatus::SendingRequest, 0, 0, QString()); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &Download::response);
    connect(reply, &QNetworkReply::readyRead, this, &Download::dataAvailable);
    connect(reply, &QNetworkReply::finished, this, &Download::stopBinding);
    connect(reply, &QNetworkReply::sslErrors, this, &Download::securityProblem);
    progress(DownloadStatus::Connecting, 0, 0, m_current.host());
}

void Download::authenticate(QNetworkReply *, QAuthenticator *authenticator)
{
    // Asked again means the server refused what we gave; the refusal then ends the transfer.
    if (m_askedForCredentials)
        return;
    m_askedForCredentials = true;
    QString user = m_settings.userName;
    QString password = m_settings.password;
    if (m_owner && m_owner->hooks().authentication) {
        const auto handler = m_owner->hooks().authentication;
        qint32 answer = DownloadResult::Aborted;
        QPointer<Download> self(this);
        HandlerGuard::run([&] { answer = handler(this, user, password); });
        if (!self || m_done || answer != DownloadResult::Ok)
            return;
    }
    if (user.isEmpty())
        return;
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

void Download::securityProblem(const QList<QSslError> &errors)
{
    m_securityFailed = true;
    if (errors.isEmpty() || !m_owner || !m_owner->hooks().securityProblem)
        return;
    const auto handler = m_owner->hooks().securityProblem;
    // The answer cannot waive the check: a peer that fails it never supplies data.
    HandlerGuard::run([&] { handler(this, problemCode(errors.first())); });
}

void Download::response()
{
    if (m_done || !m_reply || m_responded)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return;
    m_responded = true;
    m_responseCode = quint32(status);
    if (isRedirect(status) && m_reply->hasRawHeader("Location")) {
        m_redirecting = true;
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() == 0) {
        complete(nullptr, DownloadResult::Ok);
        return;
    }
    if ((status >= 400 && status <= 499) || m_cancel) {
        complete(nullptr, DownloadResult::Aborted);
        return;
    }
    if (m_owner && m_owner->hooks().response) {
        const auto handler = m_owner->hooks().response;
        const QString responseHeaders = headerText(m_reply->rawHeaderPairs());
        QString requestHeaders;
        const QNetworkRequest request = m_reply->request();
        for (const QByteArray &name : request.rawHeaderList())
            requestHeaders += QString::fromLatin1(name + ": " + request.rawHeader(name) + "\r\n");
        QString additional;
        qint32 answer = DownloadResult::Ok;
        QPointer<Download> self(this);
        if (!HandlerGuard::run([&] {
                answer =
                    handler(this, quint32(status), responseHeaders, requestHeaders, additional);
            }))
            answer = DownloadResult::Aborted;
        if (!self || m_done)
            return;
        if (answer != DownloadResult::Ok) {
            complete(nullptr, answer);
            return;
        }
    }
    if (length.isValid())
        m_contentLength = quint32(qBound<qint64>(0, length.toLongLong(), 0xFFFFFFFF));
    const QString type = m_reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (!type.isEmpty() && !progress(DownloadStatus::MimeTypeAvailable, 0, 0, type))
        return;
    progress(DownloadStatus::BeginDownloadData, 0, m_contentLength, m_current.toString());
}

void Download::dataAvailable()
{
    if (m_done || !m_reply)
        return;
    if (m_redirecting) {
        m_reply->readAll();
        return;
    }
    if (!m_startTime.isValid())
        m_startTime = Clock::instance().now();
    if (m_cancel) {
        abortBinding();
        return;
    }
    if (m_settings.timeOutMs > 0)
        m_inactivity->start();
    QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    const quint32 count = quint32(chunk.size());
    if (m_owner && m_owner->hooks().data) {
        const auto handler = m_owner->hooks().data;
        QPointer<Download> self(this);
        HandlerGuard::run([&] { handler(this, chunk); });
        if (!self || m_done)
            return;
    }
    if (m_settings.bodyLimit > 0 && m_bodyBytes + chunk.size() > m_settings.bodyLimit) {
        m_tooLarge = true;
        abortBinding();
        return;
    }
    if (m_sink->write(chunk) != chunk.size()) {
        m_sinkFailed = true;
        abortBinding();
        return;
    }
    m_bodyBytes += chunk.size();
    m_bytesRead += count;
    progress(DownloadStatus::DownloadingData, m_bytesRead, m_contentLength, m_current.toString());
}

void Download::stopBinding()
{
    if (m_done || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    if (reply->bytesAvailable() > 0) {
        dataAvailable();
        if (m_done)
            return;
    }
    if (m_redirecting && reply->error() == QNetworkReply::NoError) {
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        dropReply();
        redirectTo(target);
        return;
    }
    // A cancel that came before the response ends the transfer as a cancel at the request does.
    if (m_cancel && !m_responded && !m_timedOut) {
        complete(nullptr, DownloadResult::Aborted);
        return;
    }
    qint32 result = resultOf(reply->error());
    if (m_timedOut)
        result = DownloadResult::TimedOut;
    else if (m_securityFailed)
        result = DownloadResult::SecurityProblem;
    else if (m_tooLarge)
        result = DownloadResult::TooLarge;
    else if (m_sinkFailed)
        result = DownloadResult::AccessDenied;
    // Every byte is on disk before anyone reads the file; a full disk fails here.
    if (result == DownloadResult::Ok && m_spool && !m_spool->flush())
        result = DownloadResult::AccessDenied;
    if (result == DownloadResult::Ok && reply->error() == QNetworkReply::NoError) {
        // Qt fails a body cut short of its Content-Length or of its last chunk; one without
        // either ends wherever the connection closed.
        const bool chunked = reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool encoded = !reply->rawHeader("Content-Encoding").isEmpty();
        m_endProven =
            chunked || (length.isValid() && (encoded || length.toLongLong() == m_bodyBytes));
    }
    if (result == DownloadResult::Ok) {
        const quint32 total = m_contentLength ? m_contentLength : m_bytesRead;
        if (!progress(DownloadStatus::EndDownloadData, m_bytesRead, total, m_current.toString()))
            return;
    }
    complete(m_sink, result);
}

void Download::redirectTo(const QUrl &target)
{
    const QString scheme = target.scheme().toLower();
    if (--m_redirectsLeft < 0 || !target.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        complete(m_sink, DownloadResult::RedirectFailed);
        return;
    }
    // Never from a checked peer to an unchecked one.
    if (m_current.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http")) {
        complete(m_sink, DownloadResult::SecurityProblem);
        return;
    }
    m_current = target;
    m_securityFailed = false;
    if (!progress(DownloadStatus::Redirecting, 0, 0, target.toString()))
        return;
    sendRequest();
}

bool Download::progress(DownloadStatus status, quint32 value, quint32 max, const QString &text)
{
    if (m_done)
        return false;
    if (m_cancel) {
        abortBinding();
        return false;
    }
    m_inRedirect = status == DownloadStatus::Redirecting;
    if (!m_owner || !m_owner->progressHandler())
        return true;
    const auto handler = m_owner->progressHandler();
    TransferTiming timing;
    if (status == DownloadStatus::DownloadingData) {
        const qint64 elapsed =
            m_startTime.isValid() ? m_startTime.msecsTo(Clock::instance().now()) : 0;
        timing = TransferTiming::compute(elapsed, value, max);
    }
    QPointer<Download> self(this);
    HandlerGuard::run([&] {
        handler(this, withRange(value), withRange(max), status, text, timing.elapsedTime,
                timing.speed, timing.estimatedTime);
    });
    return self && !m_done;
}

void Download::abortBinding()
{
    if (m_done)
        return;
    if (m_reply && m_reply->isRunning()) {
        // The platform ends the request at once and reports it through stopBinding.
        m_reply->abort();
        return;
    }
    if (m_cancel && !m_responded && !m_timedOut) {
        complete(nullptr, DownloadResult::Aborted);
        return;
    }
    complete(m_sink, m_timedOut     ? DownloadResult::TimedOut
                     : m_tooLarge   ? DownloadResult::TooLarge
                     : m_sinkFailed ? DownloadResult::AccessDenied
                                    : DownloadResult::Aborted);
}

void Download::complete(QIODevice *stream, qint32 result)
{
    if (m_done)
        return;
    m_done = true;
    if (m_inactivity)
        m_inactivity->stop();
    dropReply();
    const bool listed = m_owner && m_owner->m_transfers.removeOne(this);
    if (m_owner && m_owner->completionHandler()) {
        const auto handler = m_owner->completionHandler();
        HandlerGuard::run([&] { handler(this, stream, result); });
    }
    emit ended();
    if (listed)
        deleteLater();
}

void Download::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    // Deleting a running reply ends its request; aborting it here, inside one of its own
    // signals, would make it report a second error.
    reply->deleteLater();
}

qint32 Download::resultOf(QNetworkReply::NetworkError error) const
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::NoError:
        return DownloadResult::Ok;
    case E::OperationCanceledError:
        return DownloadResult::Aborted;
    case E::ConnectionRefusedError:
        return DownloadResult::CannotConnect;
    case E::RemoteHostClosedError:
        return DownloadResult::Failed;
    case E::HostNotFoundError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::UnknownProxyError:
        return DownloadResult::NotFound;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return DownloadResult::TimedOut;
    case E::SslHandshakeFailedError:
        return DownloadResult::SecurityProblem;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return DownloadResult::NoSession;
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
        return DownloadResult::RedirectFailed;
    case E::ProxyAuthenticationRequiredError:
        return DownloadResult::NeedsLogin;
    case E::ProtocolUnknownError:
        return DownloadResult::UnknownScheme;
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure:
        return DownloadResult::InvalidRequest;
    default:
        break;
    }
    // An error status of the server: the body arrived whole, and the caller reads the status.
    if (m_responseCode != 0 && int(error) >= 201 && int(error) <= 499)
        return DownloadResult::Ok;
    return DownloadResult::Failed;
}
