#include "routes.h"

#include "database.h"
#include "http_reply.h"
#include "json_input.h"
#include "request_log.h"
#include "server_context.h"

#include <QDateTime>

namespace {

constexpr int maxDeviceIdLength = 128;

void login(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    QString error;
    const auto body = JsonInput::object(req.body, &error);
    const auto deviceId = body ? JsonInput::text(*body, QStringLiteral("deviceId"), maxDeviceIdLength, &error)
                               : std::nullopt;
    // The program sends its identity twice; "userId" is not used, but kept to the same rule.
    if (!deviceId
        || (body->contains(QStringLiteral("userId"))
            && !JsonInput::text(*body, QStringLiteral("userId"), maxDeviceIdLength, &error)))
        return HttpReply::error(res, 400, error);
    RequestLog::noteDevice(context.db.deviceHash(*deviceId)); // as token requests show it
    const Login login = context.accounts.login(*deviceId);
    HttpReply::json(res, {{QStringLiteral("token"), login.token},
                          {QStringLiteral("expires_at"),
                           QDateTime::fromMSecsSinceEpoch(login.expiresAtMs, Qt::UTC).toString(Qt::ISODate)}});
}

} // namespace

namespace Routes {

void installAuth(httplib::Server &server, ServerContext &context)
{
    server.Post("/api/v1/auth/device-login", [&context](const httplib::Request &req, httplib::Response &res) {
        login(req, res, context);
    });
    // Only development set-ups answer here; elsewhere the path does not exist.
    if (context.settings.devLogin) {
        server.Post("/api/v1/auth/dev-login", [&context](const httplib::Request &req, httplib::Response &res) {
            login(req, res, context);
        });
    }
}

std::optional<Identity> requireIdentity(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    const auto identity = context.accounts.authenticate(HttpReply::bearerToken(req));
    if (!identity) {
        res.set_header("WWW-Authenticate", "Bearer");
        HttpReply::error(res, 401, QStringLiteral("a valid login token is required"));
        return std::nullopt;
    }
    RequestLog::noteDevice(identity->deviceId);
    return identity;
}

} // namespace Routes
