/*
 * Builds and reads the two login messages as JSON. The request side checks its names through
 * JsonInput and reports why it refuses, while the reply side returns none without a reason.
 */
#include "protocol/login.h"

#include "protocol/json_input.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const QString kDeviceId = u"deviceId"_s;
const QString kUserId = u"userId"_s;
const QString kToken = u"token"_s;
const QString kExpiresAt = u"expires_at"_s;

} // namespace

QByteArray LoginRequest::write() const
{
    return QJsonDocument(QJsonObject{{kUserId, deviceUuid}, {kDeviceId, deviceUuid}}).toJson(QJsonDocument::Compact);
}

std::optional<LoginRequest> LoginRequest::parse(const QJsonObject &body, QString *error)
{
    const std::optional<QString> deviceUuid = JsonInput::text(body, kDeviceId, kMaxDeviceUuidLength, error);
    if (!deviceUuid)
        return std::nullopt;
    // An absent "userId" is accepted; one that is present must pass the name rule, though only
    // "deviceId" reaches the result.
    if (body.contains(kUserId) && !JsonInput::text(body, kUserId, kMaxDeviceUuidLength, error))
        return std::nullopt;
    return LoginRequest{*deviceUuid};
}

QJsonObject LoginReply::toJson() const
{
    return {{kToken, token}, {kExpiresAt, expiresAt}};
}

std::optional<LoginReply> LoginReply::parse(const QByteArray &body)
{
    // A body that does not parse gives an empty object, whose token is undefined and so refused
    // below.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue token = object.value(kToken);
    if (!token.isString())
        return std::nullopt;
    return LoginReply{token.toString(), object.value(kExpiresAt).toString()};
}
