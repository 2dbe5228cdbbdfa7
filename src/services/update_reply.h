#pragma once

#include "services/update_info.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct HttpResponse;

// The update check's answer, read strictly: a member of the wrong JSON type makes
// the answer unusable, so a confused server can never offer half an update. JSON
// null counts as an absent member.
class UpdateReply
{
public:
    // None for a body that is not a JSON object or a `server_api_base` that is not
    // text. The body is decoded by its declared charset (UTF-8 for JSON without
    // one, Latin-1 otherwise).
    static std::optional<UpdateReply> parse(const HttpResponse &response);

    // The server origin the program is to use from now on, as received.
    const std::optional<QString> &serverApiBase() const { return m_serverApiBase; }
    bool updateAvailable() const;

    // The offered build (download URL not yet resolved); none when `latest` or one
    // of its members has the wrong type.
    std::optional<UpdateInfo> offer() const;

private:
    explicit UpdateReply(QJsonObject object) : m_object(std::move(object)) {}

    QJsonObject m_object;
    std::optional<QString> m_serverApiBase;
};
