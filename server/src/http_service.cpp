/*
 * Builds an HTTP or HTTPS server from the settings, gives it limits, logging, error replies and
 * routes, and runs it. bind() must come first: it creates the server, configures it and takes the
 * port; run() then serves on that bound socket until stop() signals the event descriptor and ends
 * the library's loop. The server is built with the guard and the event descriptor, and run() lends
 * the guard a worker pool only while it serves. The handlers capture this object or its context,
 * so both must outlive the server.
 */
#include "http_service.h"

#include "client_guard.h"
#include "database.h"
#include "guarded_server.h"
#include "http_reply.h"
#include "request_log.h"
#include "routes.h"
#include "server_context.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

ConnectionLimits limitsFrom(const ServerSettings &settings)
{
    ConnectionLimits limits;
    limits.bodyBytes = size_t(settings.maxBodyBytes);
    // Behind a proxy every connection comes from the proxy, which limits clients itself.
    limits.connectionsPerAddress = settings.behindProxy ? 0 : settings.maxConnectionsPerAddress;
    limits.connections = settings.maxConnections;
    return limits;
}

// Rethrowing is the way to see the type behind an exception_ptr, which must not be null here.
// Anything not derived from std::exception gets a fixed text.
QString describeException(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString statusText(int status)
{
    switch (status) {
    case 400: return QStringLiteral("bad request");
    case 404: return QStringLiteral("no such path");
    case 413: return QStringLiteral("the request body is too large");
    case 414: return QStringLiteral("the request URI is too long");
    default: return QStringLiteral("request refused");
    }
}

} // namespace

HttpService::HttpService(ServerContext &context)
    : m_context(context),
      m_guard(std::make_unique<ClientGuard>(limitsFrom(context.settings), context.settings.behindProxy)),
      m_stopEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

HttpService::~HttpService()
{
    // The server was built with the event descriptor, so it goes before the descriptor is closed
    // and its number can be reused.
    m_server.reset();
    ::close(m_stopEvent);
}

std::unique_ptr<httplib::Server> HttpService::createServer(QString *error)
{
    const ServerSettings &settings = m_context.settings;
    // Comparing the two flags catches just the mixed cases. Both empty means plain HTTP, both set
    // means HTTPS.
    if (settings.tlsCertFile.isEmpty() != settings.tlsKeyFile.isEmpty()) {
        *error = QStringLiteral("TLS needs both a certificate and a key");
        return nullptr;
    }
    if (settings.tlsCertFile.isEmpty())
        return std::make_unique<GuardedServer<httplib::Server>>(*m_guard, m_stopEvent);
    auto server = std::make_unique<GuardedServer<httplib::SSLServer>>(*m_guard, m_stopEvent, settings.tlsCertFile.toLocal8Bit().constData(),
                                                                      settings.tlsKeyFile.toLocal8Bit().constData());
    if (!server->is_valid()) {
        *error = QStringLiteral("cannot load the TLS certificate or key");
        return nullptr;
    }
    return server;
}

bool HttpService::bind(QString *error)
{
    m_server = createServer(error);
    if (!m_server)
        return false;
    // Must come before binding: the socket callback set there runs when the socket is created, and
    // it fills m_socket.
    configure();
    const std::string host = m_context.settings.listenAddress.toStdString();
    // bind_to_any_port() returns the port it got or -1, while bind_to_port() only tells success,
    // so the configured port stands in for it. Port 8080 already in use gives -1.
    m_port = m_context.settings.port == 0 ? m_server->bind_to_any_port(host)
                                          : (m_server->bind_to_port(host, m_context.settings.port)
                                                 ? m_context.settings.port : -1);
    if (m_port <= 0) {
        *error = QStringLiteral("cannot listen on %1 port %2").arg(m_context.settings.listenAddress).arg(m_context.settings.port);
        return false;
    }
    // The library listens with a backlog of 5, which drops connections when many clients
    // arrive at once; listening again on the bound socket raises it.
    if (m_socket >= 0)
        ::listen(m_socket, SOMAXCONN);
    return true;
}

void HttpService::configure()
{
    httplib::Server &server = *m_server;
    const ServerSettings &settings = m_context.settings;
    // The library owns the returned queue and deletes it.
    server.new_task_queue = [] { return new ConnectionThreads; };
    server.set_socket_options([this](socket_t socket) {
        // A callback of our own replaces the library's default one, so the defaults are applied by
        // hand.
        httplib::default_socket_options(socket);
        m_socket = socket;
    });
    server.set_payload_max_length(size_t(settings.maxBodyBytes));
    server.set_tcp_nodelay(true);

    server.set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        RequestLog::begin();
        // Unhandled lets routing go on; Handled would end the request here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const bool behindProxy = settings.behindProxy;
    server.set_logger([behindProxy](const httplib::Request &req, const httplib::Response &res) {
        RequestLog::write(req, res, behindProxy);
    });
    server.set_exception_handler([this](const httplib::Request &req, httplib::Response &res, std::exception_ptr error) {
        // The handler may have thrown in the middle of database work, so the connection is dealt
        // with first. The exception's text goes to the log, and the client gets a fixed message.
        m_context.db.recoverConnection();
        RequestLog::message(QStringLiteral("error"), QStringLiteral("%1 %2 failed: %3")
                                .arg(QString::fromStdString(req.method), QString::fromStdString(req.path),
                                     describeException(error)));
        HttpReply::error(res, 503, QStringLiteral("the server cannot answer now; try again later"));
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
        // Runs for error statuses. A body set by a route or by the exception handler is kept; a
        // bare status, such as 404 for an unknown path, gets its text here.
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        HttpReply::error(res, res.status, statusText(res.status));
        return httplib::Server::HandlerResponse::Handled;
    }));

    server.Get("/healthz", [this](const httplib::Request &, httplib::Response &res) { health(res); });
    Routes::installAuth(server, m_context);
    Routes::installSync(server, m_context);
    Routes::installUpdate(server, m_context);
}

void HttpService::health(httplib::Response &res)
{
    // Ties the answer to the database: if the query throws, the exception handler turns the reply
    // into a 503.
    m_context.db.exec(QStringLiteral("SELECT 1"));
    HttpReply::json(res, {{QStringLiteral("status"), QStringLiteral("ok")}});
}

// Useful only after bind(), which sets m_port, also when the configured port is 0. An IPv6 address
// needs brackets, or its colons would run into the one before the port.
QString HttpService::origin() const
{
    const bool tls = !m_context.settings.tlsCertFile.isEmpty();
    QString host = m_context.settings.listenAddress;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3").arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host).arg(m_port);
}

bool HttpService::run()
{
    // Request workers, each with its own database connection, handle requests read whole.
    httplib::ThreadPool workers(size_t(std::max(2, m_context.settings.threads)));
    // The pool lives in this stack frame, so the guard may know it only while run() is active.
    // shutdown() finishes queued tasks and joins the threads before the pointer is cleared.
    m_guard->setWorkers(&workers);
    const bool ok = m_server->listen_after_bind();
    workers.shutdown();
    m_guard->setWorkers(nullptr);
    return ok;
}

void HttpService::stop()
{
    // Connections waiting for a request give up at once; answers in flight are finished.
    const uint64_t one = 1;
    // An eventfd takes an 8-byte integer, hence uint64_t.
    [[maybe_unused]] const auto written = ::write(m_stopEvent, &one, sizeof one);
    if (m_server)
        m_server->stop();
}
