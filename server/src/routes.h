#pragma once

#include "account_store.h"

#include <httplib.h>

#include <optional>

struct ServerContext;

namespace Routes {

void installAuth(httplib::Server &server, ServerContext &context);
void installSync(httplib::Server &server, ServerContext &context);
void installUpdate(httplib::Server &server, ServerContext &context);

// The identity behind the request's token; answers 401 itself when there is none.
std::optional<Identity> requireIdentity(const httplib::Request &req, httplib::Response &res, ServerContext &context);

} // namespace Routes
