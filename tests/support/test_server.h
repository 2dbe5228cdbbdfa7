#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A scriptable HTTP/1.1 server on 127.0.0.1 (a free port each time) for network tests.
// Each path gets a scripted reply; every request received is recorded.
class TestServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;          // wait before answering
        bool chunked = false;     // send the body in chunks without a length
        int chunkSize = 1024;
        QString redirectTo;       // answer `redirectStatus` with this Location instead
        int redirectStatus = 302;
        bool dropConnection = false;    // close without answering
        bool dropMidBody = false;       // announce the length, send half, close
        bool neverAnswer = false;       // keep the connection open, silent
        // A body that never ends: after `body`, pieces of `chunkSize` filler bytes
        // for as long as the client reads (chunked, or without a length unless
        // `announcedLength` claims one).
        bool endless = false;
        qint64 announcedLength = -1;    // with `endless`: the Content-Length to claim
        int trickleMs = 0;              // send one piece of `chunkSize` bytes per interval
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QString query;            // raw query, without "?"
        QHash<QByteArray, QByteArray> headers;  // names lower-cased
        QByteArray body;
    };

    // Computes a reply from the request, for replies that depend on it.
    using Handler = std::function<Reply(const Request &)>;

    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    bool start();
    quint16 port() const;
    // "http://127.0.0.1:PORT" with no trailing slash.
    QString origin() const;
    QUrl url(const QString &pathAndQuery) const;

    void route(const QString &path, Reply reply);
    void route(const QString &path, Handler handler);
    static Reply json(const QByteArray &body, int status = 200);
    // `start`, then filler for ever: chunked, or claiming `claimedLength` when given.
    static Reply endless(Reply start, qint64 claimedLength = -1);
    static Reply endless();
    static Reply redirect(const QString &to, int status = 302);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const Reply &reply);

    QTcpServer *m_server;
    QHash<QString, Handler> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};

// A request's body read as a JSON object (empty when it is not one).
QJsonObject bodyOf(const TestServer::Request &request);
