#include "services/update_reply.h"

#include "platform/http.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <QVariant>

namespace {

QString decodeBody(const HttpResponse &response)
{
    const QList<QByteArray> parts = response.header("content-type").split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        if (parameter.toLower().startsWith("charset="))
            charset = parameter.mid(8).trimmed();
    }
    if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
        charset = charset.mid(1, charset.size() - 2);
    if (charset.isEmpty() && mimeType == "application/json")
        charset = "utf-8";
    QStringDecoder decoder(charset.isEmpty() ? "iso-8859-1" : charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    return decoder.decode(response.body);
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// Optional members of one JSON object; remembers whether any had the wrong type.
class Members
{
public:
    explicit Members(QJsonObject object) : m_object(std::move(object)) {}

    bool valid() const { return m_valid; }

    std::optional<QString> text(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return std::nullopt;
        m_valid = m_valid && value.isString();
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    }

    // Integers only: 18 is one, 18.0 and "18" are not.
    std::optional<qint64> integer(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return std::nullopt;
        const QVariant number = value.toVariant();
        const bool isInteger = number.typeId() == QMetaType::LongLong;
        m_valid = m_valid && isInteger;
        return isInteger ? std::optional(number.toLongLong()) : std::nullopt;
    }

private:
    QJsonObject m_object;
    bool m_valid = true;
};

} // namespace

std::optional<UpdateReply> UpdateReply::parse(const HttpResponse &response)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(decodeBody(response).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    UpdateReply reply(document.object());
    Members top(reply.m_object);
    reply.m_serverApiBase = top.text(QStringLiteral("server_api_base"));
    if (!top.valid())
        return std::nullopt;
    return reply;
}

bool UpdateReply::updateAvailable() const
{
    return m_object.value(QStringLiteral("update_available")) == QJsonValue(true);
}

std::optional<UpdateInfo> UpdateReply::offer() const
{
    const QJsonValue latestValue = m_object.value(QStringLiteral("latest"));
    if (!isAbsent(latestValue) && !latestValue.isObject())
        return std::nullopt;
    Members latest(latestValue.toObject());
    UpdateInfo info;
    info.available = true;
    info.force = m_object.value(QStringLiteral("force")) == QJsonValue(true);
    info.versionName = latest.text(QStringLiteral("version_name"));
    info.versionCode = latest.integer(QStringLiteral("version_code"));
    info.downloadUrl = latest.text(QStringLiteral("download_url"));
    info.releaseNotes = latest.text(QStringLiteral("release_notes"));
    info.sizeBytes = latest.integer(QStringLiteral("size_bytes"));
    info.sha256 = latest.text(QStringLiteral("sha256"));
    info.signature = latest.text(QStringLiteral("signature"));
    info.serverApiBase = m_serverApiBase;
    if (!latest.valid())
        return std::nullopt;
    return info;
}
