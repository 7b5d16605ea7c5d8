#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// The platform's HTTP for background downloads: one network access manager for the program,
// with the platform's certificate checks. Tests may add a certificate authority they trust.
namespace HttpBinding {

QNetworkAccessManager &manager();

// Starts a request with the given verb; body may be null. The reply is owned by the caller.
QNetworkReply *start(const QNetworkRequest &request, const QByteArray &verb, QIODevice *body);
// The same with the whole body in memory (empty: none).
QNetworkReply *start(const QNetworkRequest &request, const QByteArray &verb,
                     const QByteArray &body);

// Certificates trusted in addition to the system's (for tests with their own authority).
void addTrustedCertificates(const QList<QSslCertificate> &certificates);
QList<QSslCertificate> extraTrustedCertificates();
// Back to the system's certificates alone. Open connections are dropped, so none that was
// checked against a withdrawn authority is used again.
void clearTrustedCertificates();

} // namespace HttpBinding
