/*
 * Turns raw bytes from local sockets into recorded requests and writes back what the route table
 * holds, misbehaving on purpose where a reply asks for it. Bytes gather per socket in m_buffers
 * until completeRequestSize() finds a whole request; parse() splits it, answer() picks the reply
 * and send() writes it. Endless and trickled bodies pass to a BodyStream that belongs to the
 * socket. All of this is driven by signals and timers, so the event loop must run for a reply to
 * go out. start() has to succeed before origin() or url() give a usable address.
 */
#include "test_server.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A complete request in `buffer`: its size in bytes, or 0 while incomplete.
qsizetype completeRequestSize(const QByteArray &buffer)
{
    // With 40 bytes before the blank line and a Content-Length of 5, the request takes 40 + 4 + 5
    // = 49 bytes, so a buffer of 48 still gives 0. Without that header the request ends at the
    // blank line.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return 0;
    qsizetype length = 0;
    for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
        // Splitting at '\n' leaves a '\r' on each line, which trimming removes.
        const QByteArray trimmed = line.trimmed();
        // The 15 below is the length of "content-length:"; the name is matched in lower case
        // because clients may write it either way.
        if (trimmed.toLower().startsWith("content-length:"))
            length = trimmed.mid(15).trimmed().toLongLong();
    }
    const qsizetype total = headerEnd + 4 + length;
    return buffer.size() >= total ? total : 0;
}

// Expects one complete request, as cut out by onReadable(). "GET /a?b=1 HTTP/1.1" gives method
// GET, path "/a" and query "b=1". A missing part of the first line becomes empty, as value()
// tolerates an index past the end.
TestServer::Request parse(const QByteArray &raw)
{
    TestServer::Request request;
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lower-cased names let tests look headers up in one spelling; a repeated header keeps its
        // last value.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    request.body = raw.mid(headerEnd + 4);
    return request;
}

// The size is written in hexadecimal: 1024 bytes are announced as "400". The piece must not be
// empty, because a chunk of size 0 ends the body.
QByteArray chunkFrame(const QByteArray &piece)
{
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

// Sends a body piece by piece: one piece per interval for a trickle, else as fast
// as the client reads (never more than a little queued, so an endless body costs
// no memory).
class BodyStream : public QObject
{
public:
    // The socket is the parent, so the stream and its timer go when the socket is deleted and
    // nobody else has to own them.
    BodyStream(QTcpSocket *socket, TestServer::Reply reply)
        : QObject(socket), m_socket(socket), m_reply(std::move(reply))
    {
        if (m_reply.trickleMs > 0) {
            connect(&m_timer, &QTimer::timeout, this, &BodyStream::sendPiece);
            m_timer.start(m_reply.trickleMs);
        } else {
            connect(&m_timer, &QTimer::timeout, this, &BodyStream::fill);
            m_timer.start(1);
        }
    }

private:
    static constexpr qint64 kQueuedBytes = 256 * 1024;

    void fill()
    {
        // The limit is checked before each piece, so the queue can pass it by at most one piece. A
        // slow reader leaves it full and the next timeout tries again.
        while (!m_done && m_socket->bytesToWrite() < kQueuedBytes)
            sendPiece();
    }

    void sendPiece()
    {
        if (m_done)
            return;
        QByteArray piece;
        // A body of 2500 bytes with a chunkSize of 1024 goes out as 1024, 1024 and 452 bytes; the
        // call after that finds the end.
        if (m_at < m_reply.body.size()) {
            piece = m_reply.body.mid(m_at, m_reply.chunkSize);
            m_at += piece.size();
        } else if (m_reply.endless) {
            piece = QByteArray(m_reply.chunkSize, 'x');
        } else {
            // Ends the loop in fill(), whose queue check alone would stay true once nothing more
            // is written.
            m_done = true;
            m_timer.stop();
            if (m_reply.chunked)
                m_socket->write("0\r\n\r\n");
            return;
        }
        m_socket->write(m_reply.chunked ? chunkFrame(piece) : piece);
    }

    QTcpSocket *m_socket;
    TestServer::Reply m_reply;
    QTimer m_timer;
    qsizetype m_at = 0;
    bool m_done = false;
};

} // namespace

TestServer::TestServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestServer::onConnection);
}

TestServer::~TestServer() = default;

bool TestServer::start()
{
    // Port 0 lets the system pick a free port, so servers in parallel test runs don't collide.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestServer::port() const
{
    return m_server->serverPort();
}

QString TestServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QUrl TestServer::url(const QString &pathAndQuery) const
{
    return QUrl(origin() + pathAndQuery);
}

void TestServer::route(const QString &path, Reply reply)
{
    // The fixed reply is wrapped in a handler, so answer() has one kind of route to deal with.
    // Routing a path again replaces its earlier entry.
    m_routes.insert(path, [reply](const Request &) { return reply; });
}

void TestServer::route(const QString &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

TestServer::Reply TestServer::json(const QByteArray &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    return reply;
}

TestServer::Reply TestServer::endless(Reply start, qint64 claimedLength)
{
    start.endless = true;
    // A claimed length, even 0, rules out chunked framing, since the length is then announced in
    // the headers; the default of -1 selects chunks. The body runs on past whatever was claimed.
    start.chunked = claimedLength < 0;
    start.chunkSize = 64 * 1024;
    start.announcedLength = claimedLength;
    return start;
}

TestServer::Reply TestServer::endless()
{
    return endless(Reply());
}

TestServer::Reply TestServer::redirect(const QString &to, int status)
{
    Reply reply;
    reply.redirectTo = to;
    reply.redirectStatus = status;
    return reply;
}

QList<TestServer::Request> TestServer::requestsTo(const QString &path) const
{
    QList<Request> matching;
    for (const Request &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void TestServer::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once. Whole ones are taken off the front
    // in order, and a remainder waits for the next readyRead.
    while (const qsizetype size = completeRequestSize(buffer)) {
        const Request request = parse(buffer.left(size));
        buffer.remove(0, size);
        // Recorded before the route is looked up, so requests that end in a 404 are listed too and
        // a handler already finds its own request there.
        m_requests.append(request);
        answer(socket, request);
    }
}

void TestServer::answer(QTcpSocket *socket, const Request &request)
{
    Reply reply;
    // Routes match the exact path alone; method and query are left for a handler to examine.
    if (const auto handler = m_routes.constFind(request.path); handler != m_routes.constEnd()) {
        reply = (*handler)(request);
    } else {
        reply.status = 404;
        reply.body = "not found";
    }

    if (reply.delayMs > 0) {
        // The client may hang up during the delay and the socket be deleted, which clears the
        // guard, and the reply is dropped.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard)
                send(guard, reply);
        });
    } else {
        send(socket, reply);
    }
}

void TestServer::send(QTcpSocket *socket, const Reply &reply)
{
    // The order of these cases decides when several flags are set: silence wins over dropping,
    // both win over any body, and dropMidBody counts only for a plain body with a length.
    if (reply.neverAnswer)
        return;
    if (reply.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray head;
    const int status = reply.redirectTo.isEmpty() ? reply.status : reply.redirectStatus;
    head += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (!reply.redirectTo.isEmpty())
        head += "Location: " + reply.redirectTo.toUtf8() + "\r\n";

    // Only the headers are written here, as the body depends on later timeouts. A trickled body
    // without chunks still has a known length and announces it.
    if (reply.endless || reply.trickleMs > 0) {
        if (reply.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!reply.endless)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        else if (reply.announcedLength >= 0)
            head += "Content-Length: " + QByteArray::number(reply.announcedLength) + "\r\n";
        else
            head += "Connection: close\r\n";
        socket->write(head + "\r\n");
        new BodyStream(socket, reply);
        return;
    }
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        socket->write(head);
        for (qsizetype at = 0; at < reply.body.size(); at += reply.chunkSize) {
            const QByteArray chunk = reply.body.mid(at, reply.chunkSize);
            socket->write(chunkFrame(chunk));
        }
        socket->write("0\r\n\r\n");
        return;
    }
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    // A body of 10 bytes is announced as 10 but only 5 are sent. disconnectFromHost() lets queued
    // bytes leave first, whereas abort() would discard them.
    if (reply.dropMidBody) {
        socket->write(head + reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + reply.body);
}

QJsonObject bodyOf(const TestServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}
