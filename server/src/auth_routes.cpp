/*
 * Turns login requests into tokens and tokens into identities. installAuth registers the login
 * handler, while requireIdentity checks the bearer token of a request that needs a known device.
 * Both paths note the device hash in the request log, so a device's login and its later requests
 * appear under the same name.
 */
#include "routes.h"

#include "database.h"
#include "http_reply.h"
#include "protocol/api_paths.h"
#include "protocol/json_input.h"
#include "protocol/login.h"
#include "request_log.h"
#include "server_context.h"

#include <QDateTime>

namespace {

void login(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    QString error;
    const auto body = JsonInput::object(QByteArray::fromStdString(req.body), &error);
    // Parsing runs only on a body that is a JSON object, and both steps report into the same error
    // string, which becomes the text of the 400 reply.
    const auto request = body ? LoginRequest::parse(*body, &error) : std::nullopt;
    if (!request)
        return HttpReply::error(res, 400, error);
    RequestLog::noteDevice(context.db.deviceHash(request->deviceUuid)); // as token requests show it
    const Login login = context.accounts.login(request->deviceUuid);
    const QString expiresAt = QDateTime::fromMSecsSinceEpoch(login.expiresAtMs, Qt::UTC).toString(Qt::ISODate);
    HttpReply::json(res, LoginReply{login.token, expiresAt}.toJson());
}

} // namespace

namespace Routes {

void installAuth(httplib::Server &server, ServerContext &context)
{
    server.Post(Routes::path(ApiPaths::deviceLogin), [&context](const httplib::Request &req, httplib::Response &res) {
        login(req, res, context);
    });
    // Only development set-ups answer here; elsewhere the path does not exist.
    if (context.settings.devLogin) {
        server.Post(Routes::path(ApiPaths::devLogin), [&context](const httplib::Request &req, httplib::Response &res) {
            login(req, res, context);
        });
    }
}

// On nullopt the 401 answer is already written to res, so the caller has only to return.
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
