#pragma once

#include "http_service.h"
#include "server_context.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

// A clock that tests move forward.
class TestClock
{
public:
    Clock clock()
    {
        return [this] { return QDateTime::currentMSecsSinceEpoch() + m_offset.load(); };
    }
    void advance(qint64 ms) { m_offset += ms; }

private:
    std::atomic<qint64> m_offset = 0;
};

struct Reply
{
    int status = 0; // 0: no answer at all
    QJsonObject json;
    std::string body;
};

// A real server on 127.0.0.1 with a fresh database, served from a thread of the test.
class TestServer
{
public:
    explicit TestServer(ServerSettings settings = {});
    ~TestServer();

    Reply get(const QString &path, const QString &token = {});
    Reply post(const QString &path, const QByteArray &body, const QString &token = {});
    Reply post(const QString &path, const QJsonObject &body, const QString &token = {});
    // Logs the device in and answers its token.
    QString login(const QString &deviceId);

    int port() const { return m_service->port(); }
    QString dataDir() const { return m_dir.path(); }
    qint64 count(const QString &table);
    ServerContext &context() { return *m_context; }
    TestClock &clock() { return m_clock; }

private:
    QTemporaryDir m_dir;
    TestClock m_clock;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<ServerContext> m_context;
    std::unique_ptr<HttpService> m_service;
    std::thread m_thread;
};
