#pragma once

#include "protocol/update_check.h"
#include "services/update_info.h"

#include <optional>

struct HttpResponse;

// The update check's answer as this program reads it: the wire form (UpdateCheckReply,
// read strictly) from a body decoded by its declared charset.
class UpdateReply
{
public:
    // None for a body that is not a JSON object or a `server_api_base` that is not
    // text. The body is decoded by its declared charset (UTF-8 for JSON without
    // one, Latin-1 otherwise).
    static std::optional<UpdateReply> parse(const HttpResponse &response);

    // The server origin the program is to use from now on, as received.
    const std::optional<QString> &serverApiBase() const { return m_reply.serverApiBase; }
    bool updateAvailable() const { return m_reply.updateAvailable; }

    // The offered build (download URL not yet resolved); none when `latest` or one
    // of its members has the wrong type.
    std::optional<UpdateInfo> offer() const;

private:
    explicit UpdateReply(UpdateCheckReply reply) : m_reply(std::move(reply)) {}

    UpdateCheckReply m_reply;
};
