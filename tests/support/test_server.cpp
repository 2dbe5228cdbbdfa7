#include "test_server.h"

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
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A complete request in `buffer`: its size in bytes, or 0 while incomplete.
qsizetype completeRequestSize(const QByteArray &buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return 0;
    qsizetype length = 0;
    for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            length = trimmed.mid(15).trimmed().toLongLong();
    }
    const qsizetype total = headerEnd + 4 + length;
    return buffer.size() >= total ? total : 0;
}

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
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    request.body = raw.mid(headerEnd + 4);
    return request;
}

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
    while (const qsizetype size = completeRequestSize(buffer)) {
        const Request request = parse(buffer.left(size));
        buffer.remove(0, size);
        m_requests.append(request);
        answer(socket, request);
    }
}

void TestServer::answer(QTcpSocket *socket, const Request &request)
{
    Reply reply;
    if (const auto handler = m_routes.constFind(request.path); handler != m_routes.constEnd())
        reply = (*handler)(request);
    else
        reply = Reply{404, {}, "not found"};

    if (reply.delayMs > 0) {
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
    if (reply.neverAnswer)
        return;
    if (reply.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray head;
    const int status = reply.redirectTo.isEmpty() ? reply.status : 302;
    head += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (!reply.redirectTo.isEmpty())
        head += "Location: " + reply.redirectTo.toUtf8() + "\r\n";

    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        socket->write(head);
        for (qsizetype at = 0; at < reply.body.size(); at += reply.chunkSize) {
            const QByteArray chunk = reply.body.mid(at, reply.chunkSize);
            socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
        }
        socket->write("0\r\n\r\n");
        return;
    }
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    if (reply.dropMidBody) {
        socket->write(head + reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + reply.body);
}
