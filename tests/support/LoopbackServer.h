#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// An HTTP server on 127.0.0.1 with scripted replies, for tests. Names under .localhost resolve to
// 127.0.0.1 inside the engine, so one server can stand for many hosts; the Host header of every
// request is logged.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;  // Content-Length is added unless chunked
        QByteArray body;
        int delayMs = 0;          // wait before anything is sent
        int bodyDelayMs = 0;      // wait between the headers and the body
        bool chunked = false;     // send the body with chunked transfer coding
        int cutAfterBytes = -1;   // close the connection after this many body bytes
        bool omitLength = false;  // send neither Content-Length nor chunks; close at the end
    };
    struct Request {
        QByteArray method;
        QByteArray path;  // with the query
        QByteArray host;  // Host header without the port
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    explicit LoopbackServer(QObject *parent = nullptr);
    ~LoopbackServer() override;

    quint16 port() const { return m_server.serverPort(); }
    // http://host:port + path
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
    bool anyRequestTo(const QByteArray &host) const;
    void clearLog() { m_requests.clear(); }

    static QByteArray html(const QByteArray &title, const QByteArray &body = {});

protected:
    virtual QTcpServer &server() { return m_server; }
    void serve(QTcpSocket *socket);

private:
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    void sendBody(QTcpSocket *socket, const Reply &reply);

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;  // key: host + " " + path
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
