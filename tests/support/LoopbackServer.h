#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// Accepts plain connections, or TLS ones once it has a configuration; a TLS socket is handed on
// as soon as the server side of the handshake has started.
class LoopbackTcpServer : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
    QSslConfiguration tls; // null: plain HTTP
    std::function<void(QTcpSocket *)> onTlsSocket;

protected:
    void incomingConnection(qintptr handle) override;
};

// An HTTP server on 127.0.0.1 with scripted replies, for tests. Names under .localhost resolve to
// 127.0.0.1 inside the engine, so one server can stand for many hosts; the Host header of every
// request is logged.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers; // Content-Length is added unless chunked
        QByteArray body;
        int delayMs = 0;         // wait before anything is sent
        int bodyDelayMs = 0;     // wait between the headers and the body
        bool chunked = false;    // send the body with chunked transfer coding
        int cutAfterBytes = -1;  // close the connection after this many body bytes
        bool omitLength = false; // send neither Content-Length nor chunks; close at the end
        // Ends a cut or a length-less body by closing the connection without TLS's closing
        // message, as a cut in transit does.
        bool closeWithoutTlsClose = false;
        // Send this many body bytes, then nothing more, keeping the connection open.
        int stallAfterBytes = -1;
        // A body made on the fly instead of body: generatedLength bytes (-1: none; endless:
        // until the peer goes) of generatedLine repeated, written as the peer takes them, so a
        // test never holds it in memory. Content-Length announces generatedLength unless
        // chunked or omitLength.
        qint64 generatedLength = -1;
        bool endless = false;
        QByteArray generatedLine;
    };
    struct Request {
        QByteArray method;
        QByteArray path; // with the query
        QByteArray host; // Host header without the port
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    explicit LoopbackServer(QObject *parent = nullptr);
    ~LoopbackServer() override;

    // From now on the server speaks https with a test-only certificate for 127.0.0.1 and
    // localhost: Trusted is signed by testAuthority(), Rogue is self-signed and trusted by nobody.
    enum class Identity { Trusted, Rogue };
    void enableTls(Identity identity = Identity::Trusted);
    bool tlsEnabled() const { return !m_server.tls.isNull(); }
    // The authority a test trusts, for that test alone, to accept the Trusted certificate.
    static QList<QSslCertificate> testAuthority();

    quint16 port() const { return m_server.serverPort(); }
    // http://host:port + path, or https:// once TLS is on
    QString url(const QString &path = QStringLiteral("/"),
                const QString &host = QStringLiteral("127.0.0.1")) const;

    // The reply for a path (without the query); host empty means any host.
    void route(const QByteArray &path, const Reply &reply, const QByteArray &host = {});
    // A 200 text/html page.
    void page(const QByteArray &path, const QByteArray &html, const QByteArray &host = {});
    // A redirect to another address.
    void redirect(const QByteArray &path, const QString &to, int status = 302,
                  const QByteArray &host = {});

    const QList<Request> &requests() const { return m_requests; }
    bool wasRequested(const QByteArray &host, const QByteArray &path) const;
    // Requests for exactly this path, query included; host empty means any host.
    int requestCount(const QByteArray &path, const QByteArray &host = {}) const;
    bool anyRequestTo(const QByteArray &host) const;
    void clearLog() { m_requests.clear(); }

    static QByteArray html(const QByteArray &title, const QByteArray &body = {});
    // A text/plain reply.
    static Reply textReply(const QByteArray &body, int status = 200);

protected:
    virtual QTcpServer &server() { return m_server; }
    void serve(QTcpSocket *socket);

private:
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    void sendBody(QTcpSocket *socket, const Reply &reply);
    void sendGenerated(QTcpSocket *socket, const Reply &reply);
    void finish(QTcpSocket *socket, const Reply &reply);

    LoopbackTcpServer m_server;
    QHash<QByteArray, Reply> m_routes; // key: host + " " + path
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
