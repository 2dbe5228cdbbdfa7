#pragma once

#include <QJsonObject>
#include <QString>

#include <httplib.h>

namespace HttpReply {

void json(httplib::Response &res, const QJsonObject &body, int status = 200);
void error(httplib::Response &res, int status, const QString &message);

// The token of an "Authorization: Bearer …" header, or empty text.
QString bearerToken(const httplib::Request &req);

} // namespace HttpReply
