#include "platform/HttpBinding.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

namespace HttpBinding {

namespace {
QList<QSslCertificate> &extras()
{
    static QList<QSslCertificate> certs;
    return certs;
}

QNetworkRequest withTrust(const QNetworkRequest &request)
{
    QNetworkRequest r = request;
    if (!extras().isEmpty()) {
        QSslConfiguration conf = r.sslConfiguration();
        QList<QSslCertificate> cas = conf.caCertificates();
        cas += extras();
        conf.setCaCertificates(cas);
        r.setSslConfiguration(conf);
    }
    return r;
}
} // namespace

QNetworkAccessManager &manager()
{
    static QNetworkAccessManager *m = new QNetworkAccessManager;
    return *m;
}

QNetworkReply *start(const QNetworkRequest &request, const QByteArray &verb, QIODevice *body)
{
    return manager().sendCustomRequest(withTrust(request), verb, body);
}

QNetworkReply *start(const QNetworkRequest &request, const QByteArray &verb, const QByteArray &body)
{
    // No body at all rather than an empty one, so a GET carries no Content-Length.
    if (body.isEmpty())
        return manager().sendCustomRequest(withTrust(request), verb,
                                           static_cast<QIODevice *>(nullptr));
    return manager().sendCustomRequest(withTrust(request), verb, body);
}

void addTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    extras() += certificates;
}

QList<QSslCertificate> extraTrustedCertificates()
{
    return extras();
}

void clearTrustedCertificates()
{
    extras().clear();
    manager().clearConnectionCache();
}

} // namespace HttpBinding
