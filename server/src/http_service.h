#pragma once

#include <QString>

#include <httplib.h>

#include <memory>

class ClientGuard;
struct ServerContext;

// The HTTP (or HTTPS) front of the server: limits, routes, request log, health.
class HttpService
{
public:
    explicit HttpService(ServerContext &context);
    ~HttpService();

    // Binds the listening socket; port 0 picks a free one.
    bool bind(QString *error);
    int port() const { return m_port; }
    QString origin() const;

    // Serves until stop(); requests in flight are answered before it returns.
    bool run();
    void stop();

private:
    std::unique_ptr<httplib::Server> createServer(QString *error);
    void configure();
    void health(httplib::Response &res);

    ServerContext &m_context;
    std::unique_ptr<ClientGuard> m_guard;
    std::unique_ptr<httplib::Server> m_server;
    int m_stopEvent;
    int m_socket = -1;
    int m_port = 0;
};
