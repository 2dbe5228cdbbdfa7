/*
 * Builds JSON answers marked not to be cached, with errors as an object holding one "error" text,
 * and extracts bearer tokens from requests.
 */
#include "http_reply.h"

#include <QJsonDocument>

namespace HttpReply {

void json(httplib::Response &res, const QJsonObject &body, int status)
{
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json; charset=utf-8");
}

void error(httplib::Response &res, int status, const QString &message)
{
    json(res, QJsonObject{{QStringLiteral("error"), message}}, status);
}

QString bearerToken(const httplib::Request &req)
{
    const QString header = QString::fromStdString(req.get_header_value("Authorization"));
    const QLatin1String scheme("Bearer ");
    // A missing header or another scheme gives an empty token; "bearer  abc " gives "abc".
    if (!header.startsWith(scheme, Qt::CaseInsensitive))
        return {};
    return header.mid(scheme.size()).trimmed();
}

} // namespace HttpReply
