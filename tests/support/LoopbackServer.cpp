#include "LoopbackServer.h"

#include <QFile>
#include <QPointer>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <sys/socket.h>

namespace {
QByteArray certFile(const char *name)
{
    QFile f(QStringLiteral(WISPLET_TEST_CERTS_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("test certificate %s is missing", name);
    return f.readAll();
}
} // namespace

void LoopbackTcpServer::incomingConnection(qintptr handle)
{
    if (tls.isNull()) {
        QTcpServer::incomingConnection(handle);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(tls);
    socket->startServerEncryption();
    if (onTlsSocket)
        onTlsSocket(socket);
}

QByteArray LoopbackServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

LoopbackServer::LoopbackServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection())
            serve(s);
    });
    m_server.onTlsSocket = [this](QTcpSocket *s) { serve(s); };
    m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackServer::enableTls(Identity identity)
{
    const bool trusted = identity == Identity::Trusted;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(certFile(trusted ? "server.pem" : "rogue.pem")));
    conf.setPrivateKey(QSslKey(certFile(trusted ? "server.key" : "rogue.key"), QSsl::Rsa));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.tls = conf;
}

QList<QSslCertificate> LoopbackServer::testAuthority()
{
    return QSslCertificate::fromData(certFile("ca.pem"));
}

LoopbackServer::~LoopbackServer()
{
    // The sockets report their end to us; they must go while our members still exist.
    // Direct children only: a TLS socket owns a plain socket of its own, which goes with it.
    const auto sockets = m_server.findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *s : sockets) {
        s->disconnect(this);
        delete s;
    }
}

QString LoopbackServer::url(const QString &path, const QString &host) const
{
    const QString scheme = tlsEnabled() ? QStringLiteral("https://") : QStringLiteral("http://");
    return scheme + host + QLatin1Char(':') + QString::number(port()) + path;
}

void LoopbackServer::route(const QByteArray &path, const Reply &reply, const QByteArray &host)
{
    m_routes.insert(host + ' ' + path, reply);
}

void LoopbackServer::page(const QByteArray &path, const QByteArray &html, const QByteArray &host)
{
    Reply r;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    r.body = html;
    route(path, r, host);
}

void LoopbackServer::redirect(const QByteArray &path, const QString &to, int status,
                              const QByteArray &host)
{
    Reply r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Location"), QByteArray(to.toUtf8())));
    route(path, r, host);
}

bool LoopbackServer::wasRequested(const QByteArray &host, const QByteArray &path) const
{
    for (const Request &r : m_requests) {
        const QByteArray p =
            r.path.left(r.path.indexOf('?') < 0 ? r.path.size() : r.path.indexOf('?'));
        if (r.host == host && p == path)
            return true;
    }
    return false;
}

int LoopbackServer::requestCount(const QByteArray &path, const QByteArray &host) const
{
    int n = 0;
    for (const Request &r : m_requests)
        n += (r.path == path && (host.isEmpty() || r.host == host)) ? 1 : 0;
    return n;
}

bool LoopbackServer::anyRequestTo(const QByteArray &host) const
{
    for (const Request &r : m_requests)
        if (r.host == host)
            return true;
    return false;
}

QByteArray LoopbackServer::html(const QByteArray &title, const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body>" + body + "</body></html>";
}

LoopbackServer::Reply LoopbackServer::textReply(const QByteArray &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
    return r;
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // A reply's head and body go out as separate writes; without this the second one waits for
    // the client's delayed acknowledgement of the first (about 40 ms on Linux's loopback).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
    if (socket->bytesAvailable())
        onReadyRead(socket);
}

void LoopbackServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buf = m_buffers[socket];
    buf += socket->readAll();
    for (;;) {
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        Request req;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            req.headers.append(qMakePair(name, value));
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
            if (name.compare("Host", Qt::CaseInsensitive) == 0) {
                const qsizetype c = value.lastIndexOf(':');
                req.host = (c > 0 && !value.endsWith(']')) ? value.left(c) : value;
            }
        }
        if (buf.size() < end + 4 + length)
            return;
        req.body = buf.mid(end + 4, length);
        buf.remove(0, end + 4 + length);
        m_requests.append(req);
        respond(socket, req);
    }
}

void LoopbackServer::respond(QTcpSocket *socket, const Request &request)
{
    QByteArray path = request.path;
    if (const qsizetype q = path.indexOf('?'); q >= 0)
        path.truncate(q);
    Reply reply;
    auto it = m_routes.constFind(request.host + ' ' + path);
    if (it == m_routes.constEnd())
        it = m_routes.constFind(QByteArray(" ") + path);
    if (it != m_routes.constEnd()) {
        reply = *it;
    } else {
        reply.status = 404;
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
        reply.body = html("Not found");
    }
    QPointer<QTcpSocket> guard(socket);
    auto send = [this, guard, reply, request] {
        if (!guard)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        for (const auto &h : reply.headers)
            head += h.first + ": " + h.second + "\r\n";
        const bool generated = reply.generatedLength >= 0 || reply.endless;
        if (reply.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!reply.omitLength && request.method != "HEAD" && !reply.endless)
            head += "Content-Length: " +
                    QByteArray::number(generated ? reply.generatedLength : reply.body.size()) +
                    "\r\n";
        if (reply.omitLength)
            head += "Connection: close\r\n";
        head += "\r\n";
        guard->write(head);
        guard->flush();
        if (reply.bodyDelayMs > 0)
            QTimer::singleShot(reply.bodyDelayMs, this, [this, guard, reply] {
                if (guard)
                    sendBody(guard, reply);
            });
        else
            sendBody(guard, reply);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

void LoopbackServer::sendBody(QTcpSocket *socket, const Reply &reply)
{
    if (reply.generatedLength >= 0 || reply.endless) {
        sendGenerated(socket, reply);
        return;
    }
    QByteArray body = reply.body;
    if (reply.stallAfterBytes >= 0) {
        socket->write(body.left(reply.stallAfterBytes));
        socket->flush();
        return;
    }
    const bool cut = reply.cutAfterBytes >= 0 && reply.cutAfterBytes < body.size();
    if (cut)
        body.truncate(reply.cutAfterBytes);
    if (reply.chunked) {
        if (!body.isEmpty())
            socket->write(QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n");
        if (!cut)
            socket->write("0\r\n\r\n");
    } else {
        socket->write(body);
    }
    socket->flush();
    if (cut || reply.omitLength)
        finish(socket, reply);
}

void LoopbackServer::sendGenerated(QTcpSocket *socket, const Reply &reply)
{
    // Tops up what the peer has not yet taken to about 1 MB, each time some of it went out.
    auto sent = std::make_shared<qint64>(0);
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    QPointer<QTcpSocket> guard(socket);
    auto topUp = std::make_shared<std::function<void()>>();
    *topUp = [this, guard, ssl, sent, reply] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        const qint64 cutAt = reply.cutAfterBytes >= 0 ? reply.cutAfterBytes : -1;
        const qint64 length = reply.endless ? -1 : reply.generatedLength;
        auto waiting = [&] {
            return guard->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
        };
        while (waiting() < (1 << 20)) {
            qint64 piece = 64 * 1024;
            if (length >= 0)
                piece = qMin(piece, length - *sent);
            if (cutAt >= 0)
                piece = qMin(piece, cutAt - *sent);
            if (piece <= 0)
                break;
            QByteArray data;
            data.reserve(piece + reply.generatedLine.size());
            const qsizetype unit = reply.generatedLine.size();
            qsizetype offset = qsizetype(*sent % unit);
            while (data.size() < piece) {
                const qsizetype take = qMin<qsizetype>(unit - offset, piece - data.size());
                data.append(reply.generatedLine.constData() + offset, take);
                offset = 0;
            }
            *sent += piece;
            if (reply.chunked)
                guard->write(QByteArray::number(piece, 16) + "\r\n" + data + "\r\n");
            else
                guard->write(data);
        }
        const bool cutNow = cutAt >= 0 && *sent >= cutAt;
        const bool allSent = length >= 0 && *sent >= length;
        if (cutNow) {
            finish(guard, reply);
        } else if (allSent) {
            if (reply.chunked)
                guard->write("0\r\n\r\n");
            if (reply.omitLength)
                finish(guard, reply);
        }
    };
    if (ssl)
        connect(ssl, &QSslSocket::encryptedBytesWritten, this, [topUp] { (*topUp)(); });
    else
        connect(socket, &QTcpSocket::bytesWritten, this, [topUp] { (*topUp)(); });
    (*topUp)();
}

void LoopbackServer::finish(QTcpSocket *socket, const Reply &reply)
{
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    if (!reply.closeWithoutTlsClose || !ssl) {
        socket->disconnectFromHost();
        return;
    }
    // Once every encrypted byte is with the system, the TCP connection is shut under TLS's
    // feet: the peer sees the end of the stream and no closing message.
    QPointer<QSslSocket> guard(ssl);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [guard, timer] {
        if (guard && (guard->bytesToWrite() > 0 || guard->encryptedBytesToWrite() > 0)) {
            guard->flush();
            return;
        }
        timer->deleteLater();
        if (!guard)
            return;
        ::shutdown(int(guard->socketDescriptor()), SHUT_RDWR);
        guard->abort();
    });
    timer->start(5);
}
