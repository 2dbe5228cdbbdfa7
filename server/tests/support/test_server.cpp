#include "test_server.h"

#include "test_backend.h"

#include <QJsonDocument>

#include <httplib.h>

namespace {

Reply replyFrom(const httplib::Result &result)
{
    if (!result)
        return {};
    Reply reply{result->status, {}, result->body};
    reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    return reply;
}

httplib::Headers headers(const QString &token)
{
    if (token.isEmpty())
        return {};
    return {{"Authorization", "Bearer " + token.toStdString()}};
}

} // namespace

TestServer::TestServer(ServerSettings settings)
{
    settings.listenAddress = QStringLiteral("127.0.0.1");
    settings.port = 0;
    settings.dataDir = m_dir.path();
    settings.threads = std::min(settings.threads, 8);
    m_db = TestBackend::freshDatabase(m_dir.path());
    m_context = std::make_unique<ServerContext>(*m_db, settings, m_clock.clock());
    m_service = std::make_unique<HttpService>(*m_context);
    QString error;
    if (!m_service->bind(&error))
        qFatal("test server: %s", qPrintable(error));
    m_thread = std::thread([this] { m_service->run(); });
}

TestServer::~TestServer()
{
    m_service->stop();
    m_thread.join();
}

Reply TestServer::get(const QString &path, const QString &token)
{
    httplib::Client client("127.0.0.1", port());
    return replyFrom(client.Get(path.toStdString(), headers(token)));
}

Reply TestServer::post(const QString &path, const QByteArray &body, const QString &token)
{
    httplib::Client client("127.0.0.1", port());
    return replyFrom(client.Post(path.toStdString(), headers(token), body.toStdString(), "application/json"));
}

Reply TestServer::post(const QString &path, const QJsonObject &body, const QString &token)
{
    return post(path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

QString TestServer::login(const QString &deviceId)
{
    return post(QStringLiteral("/api/v1/auth/device-login"),
                QJsonObject{{QStringLiteral("userId"), deviceId}, {QStringLiteral("deviceId"), deviceId}})
        .json.value(QStringLiteral("token"))
        .toString();
}

qint64 TestServer::count(const QString &table)
{
    QSqlQuery query = m_db->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    query.next();
    return query.value(0).toLongLong();
}
