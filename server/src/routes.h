#pragma once

#include "account_store.h"

#include <httplib.h>

#include <QLatin1StringView>

#include <optional>
#include <string>

struct ServerContext;

namespace Routes {

void installAuth(httplib::Server &server, ServerContext &context);
void installSync(httplib::Server &server, ServerContext &context);
void installUpdate(httplib::Server &server, ServerContext &context);

// A request path of the protocol (ApiPaths) as the HTTP library takes it.
inline std::string path(QLatin1StringView apiPath)
{
    return std::string(apiPath.data(), size_t(apiPath.size()));
}

// The identity behind the request's token; answers 401 itself when there is none.
std::optional<Identity> requireIdentity(const httplib::Request &req, httplib::Response &res, ServerContext &context);

} // namespace Routes
