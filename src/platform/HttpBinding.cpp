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
} // namespace

QNetworkAccessManager &manager()
{
    static QNetworkAccessManager *m = new QNetworkAccessManager;
    return *m;
}

QNetworkReply *start(const QNetworkRequest &request, const QByteArray &verb, QIODevice *body)
{
    QNetworkRequest r = request;
    if (!extras().isEmpty()) {
        QSslConfiguration conf = r.sslConfiguration();
        QList<QSslCertificate> cas = conf.caCertificates();
        cas += extras();
        conf.setCaCertificates(cas);
        r.setSslConfiguration(conf);
    }
    return manager().sendCustomRequest(r, verb, body);
}

void addTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    extras() += certificates;
}

QList<QSslCertificate> extraTrustedCertificates()
{
    return extras();
}

} // namespace HttpBinding
