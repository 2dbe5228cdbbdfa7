/*
 * Builds and reads both halves of the update check: the query's text and the JSON reply with its
 * offered build. Writing goes from write() through the toJson() methods, which leave unset
 * optional members out. Reading goes from UpdateCheckReply::parse() to offerFrom(); each fetches
 * members through its own Members reader and then asks valid(), so a wrongly typed member spoils
 * just the object it was fetched from. A bad offer therefore leaves the rest of the reply usable.
 */
#include "protocol/update_check.h"

#include "protocol/api_paths.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// QJsonObject::value() gives undefined for a missing key, so a missing member and an explicit null
// are treated alike.
bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// Optional members of one JSON object; remembers whether any had the wrong type.
class Members
{
public:
    explicit Members(QJsonObject object) : m_object(std::move(object)) {}

    // Ask after the last member is read: a wrong type met later would still turn this false, and
    // nothing turns it true again.
    bool valid() const { return m_valid; }

    std::optional<QString> text(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return std::nullopt;
        m_valid = m_valid && value.isString();
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    }

    // Integers only: 18 is one (and 18.0, which Qt's reader does not tell apart), 18.5
    // and "18" are not. An integer outside [min, max] cannot be meant and reads as absent.
    std::optional<qint64> integer(const QString &key, qint64 min, qint64 max)
    {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return std::nullopt;
        const QVariant number = value.toVariant();
        // toVariant() yields a LongLong for a whole number and a double for 18.5, while a text
        // stays a string, so "18" is not converted.
        const bool isInteger = number.typeId() == QMetaType::LongLong;
        m_valid = m_valid && isInteger;
        // Being out of range leaves m_valid alone: a "size_bytes" of 0 is below its minimum of 1
        // and comes back as none, yet the offer still stands.
        if (!isInteger || number.toLongLong() < min || number.toLongLong() > max)
            return std::nullopt;
        return number.toLongLong();
    }

private:
    QJsonObject m_object;
    bool m_valid = true;
};

// The writing and the reading side share these names, so the two cannot drift apart.
const QString kUpdateAvailable = u"update_available"_s;
const QString kForce = u"force"_s;
const QString kServerApiBase = u"server_api_base"_s;
const QString kLatest = u"latest"_s;
const QString kVersionName = u"version_name"_s;
const QString kVersionCode = u"version_code"_s;
const QString kDownloadUrl = u"download_url"_s;
const QString kReleaseNotes = u"release_notes"_s;
const QString kSizeBytes = u"size_bytes"_s;
const QString kSha256 = u"sha256"_s;
const QString kSignature = u"signature"_s;

std::optional<ReleaseOffer> offerFrom(const QJsonValue &value)
{
    if (!isAbsent(value) && !value.isObject())
        return std::nullopt;
    // toObject() of an absent or null value is an empty object, which leads to an offer with
    // nothing set instead of to none.
    Members latest(value.toObject());
    ReleaseOffer offer;
    offer.versionName = latest.text(kVersionName);
    offer.versionCode = latest.integer(kVersionCode, 0, ReleaseOffer::kMaxVersionCode);
    offer.downloadUrl = latest.text(kDownloadUrl);
    offer.releaseNotes = latest.text(kReleaseNotes);
    offer.sizeBytes = latest.integer(kSizeBytes, 1, ReleaseOffer::kMaxSizeBytes);
    offer.sha256 = latest.text(kSha256);
    offer.signature = latest.text(kSignature);
    if (!latest.valid())
        return std::nullopt;
    return offer;
}

// Leaves an unset member out of the object instead of writing a null.
template<typename T>
void insertPresent(QJsonObject &object, const QString &key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace

QString UpdateCheckQuery::pathAndQuery() const
{
    return ApiPaths::updateCheck + u"?platform="_s + platform + u"&version_code="_s + QString::number(versionCode)
           + u"&device_id="_s + deviceUuid;
}

std::optional<UpdateCheckQuery> UpdateCheckQuery::parse(QString platform, const QString &versionCode, QString deviceUuid)
{
    const std::optional<qint64> code = parseVersionCode(versionCode);
    if (platform.isEmpty() || !code)
        return std::nullopt;
    return UpdateCheckQuery{std::move(platform), *code, std::move(deviceUuid)};
}

std::optional<qint64> parseVersionCode(const QString &text)
{
    // Fifteen digits reach at most 999999999999999, well within qint64, so the conversion below
    // cannot overflow. The compiled expression is kept for each thread.
    thread_local const QRegularExpression digits(u"^[0-9]{1,15}$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

QString updateDownloadPath(const QString &platform, qint64 versionCode, const QString &fileName)
{
    return ApiPaths::updateDownload + u"%1/%2/%3"_s.arg(platform).arg(versionCode).arg(fileName);
}

QJsonObject ReleaseOffer::toJson() const
{
    QJsonObject object;
    insertPresent(object, kVersionName, versionName);
    insertPresent(object, kVersionCode, versionCode);
    insertPresent(object, kDownloadUrl, downloadUrl);
    insertPresent(object, kReleaseNotes, releaseNotes);
    insertPresent(object, kSizeBytes, sizeBytes);
    insertPresent(object, kSha256, sha256);
    insertPresent(object, kSignature, signature);
    return object;
}

QJsonObject UpdateCheckReply::toJson() const
{
    // Both flags are written even when false. An offer with nothing set still gives a "latest"
    // member, holding {}.
    QJsonObject object{{kUpdateAvailable, updateAvailable}, {kForce, force}};
    insertPresent(object, kServerApiBase, serverApiBase);
    if (latest)
        object.insert(kLatest, latest->toJson());
    return object;
}

QByteArray UpdateCheckReply::write() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<UpdateCheckReply> UpdateCheckReply::parse(const QByteArray &utf8)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Members top(object);
    UpdateCheckReply reply;
    reply.serverApiBase = top.text(kServerApiBase);
    // Covers "server_api_base" alone, the one member read through top; the flags and the offer
    // have their own rules below.
    if (!top.valid())
        return std::nullopt;
    // Comparing with a JSON true makes 1, "true" and a missing member count as false without
    // failing the reply.
    reply.updateAvailable = object.value(kUpdateAvailable) == QJsonValue(true);
    reply.force = object.value(kForce) == QJsonValue(true);
    reply.latest = offerFrom(object.value(kLatest));
    return reply;
}
