#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// The device login: a device presents its identity (a UUID made once) and gets a token.
struct LoginRequest
{
    static constexpr int kMaxDeviceUuidLength = 128;

    QString deviceUuid; // sent as "deviceId", and again as "userId" for servers that read that

    QByteArray write() const;
    // "deviceId" must be a name (JsonInput's rule); "userId", when present, too.
    static std::optional<LoginRequest> parse(const QJsonObject &body, QString *error);

    bool operator==(const LoginRequest &) const = default;
};

struct LoginReply
{
    QString token;
    QString expiresAt; // ISO 8601, UTC; a device does not need it

    QJsonObject toJson() const;
    // None unless the body is a JSON object whose "token" is text.
    static std::optional<LoginReply> parse(const QByteArray &body);

    bool operator==(const LoginReply &) const = default;
};
