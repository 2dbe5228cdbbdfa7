#include "services/sync_service.h"

#include "platform/platform.h"
#include "services/typed_json.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSync, "solvane.sync")

namespace {

const QString kApiBaseKey = QStringLiteral("api_base_url");
const QString kTokenKey = QStringLiteral("auth_token");
const QString kDeviceIdKey = QStringLiteral("device_id");
const QString kLastSyncKey = QStringLiteral("last_sync_time");
const QString kMergePath = QStringLiteral("/api/v1/sync/merge");
const QString kPushPath = QStringLiteral("/api/v1/sync/push");
const QString kPullPath = QStringLiteral("/api/v1/sync/pull");

QString describe(const HttpResponse &response)
{
    return response.error.isEmpty() ? QStringLiteral("HTTP %1").arg(response.status) : response.error;
}

// Local time without zone. The clock counts milliseconds, so the optional
// microsecond digits never arise.
QString entryStamp(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// As encodeURIComponent does: everything but letters, digits and -_.!~*'() is escaped.
QString uriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

bool isStorable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        return true;
    default:
        return false; // null, array, object
    }
}

} // namespace

const QStringList SyncService::kSyncedPrefixes{QStringLiteral("read_map"), QStringLiteral("bookmark"),
                                               QStringLiteral("settings")};

SyncService &SyncService::instance()
{
    static SyncService service;
    return service;
}

bool SyncService::isSynced(const QString &key)
{
    return std::any_of(kSyncedPrefixes.begin(), kSyncedPrefixes.end(),
                       [&key](const QString &prefix) { return key.startsWith(prefix); });
}

QCoro::Task<> SyncService::init()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    m_baseUrl = preferences.string(kApiBaseKey).value_or(QString());
    m_deviceId = preferences.string(kDeviceIdKey).value_or(QString());
    m_lastSyncTime = preferences.string(kLastSyncKey).value_or(QString());
    m_token = (co_await Platform::current().secureStore().read(kTokenKey)).value_or(QString());

    if (m_deviceId.isEmpty()) {
        m_deviceId = QString::number(Platform::current().clock().now().toMSecsSinceEpoch());
        if (!Platform::current().preferences().setString(kDeviceIdKey, m_deviceId))
            qCWarning(lcSync) << "The sync device id could not be stored";
    }
}

QCoro::Task<SyncOutcome> SyncService::fullMerge()
{
    if (!canSync())
        co_return SyncOutcome{};
    const HttpResponse response = co_await Platform::current().http().post(
        QUrl(m_baseUrl + kMergePath), headers(true), entriesBody(collectEntries()), kRequestLimit);
    if (!response.error.isEmpty())
        co_return SyncOutcome{QStringLiteral("merge: ") + describe(response), std::nullopt};
    if (response.status != 200) {
        qCDebug(lcSync) << "Merge answered" << response.status << "- nothing changed";
        co_return SyncOutcome{};
    }
    QJsonObject decoded;
    const QString error = applyReply(response.body, &decoded);
    if (!error.isEmpty())
        co_return SyncOutcome{QStringLiteral("merge: ") + error, std::nullopt};
    co_return SyncOutcome{QString(), decoded};
}

QCoro::Task<SyncOutcome> SyncService::sync()
{
    if (!canSync())
        co_return SyncOutcome{};

    const QJsonArray entries = collectEntries();
    if (!entries.isEmpty()) {
        const HttpResponse push = co_await Platform::current().http().post(
            QUrl(m_baseUrl + kPushPath), headers(true), entriesBody(entries), kRequestLimit);
        // Whatever the server says to a push is its own business; no answer at all ends the sync.
        if (!push.error.isEmpty())
            co_return SyncOutcome{QStringLiteral("push: ") + describe(push), std::nullopt};
    }

    const HttpResponse pull =
        co_await Platform::current().http().get(QUrl(pullUrl()), headers(false), kRequestLimit);
    if (!pull.error.isEmpty())
        co_return SyncOutcome{QStringLiteral("pull: ") + describe(pull), std::nullopt};
    if (pull.status != 200) {
        qCDebug(lcSync) << "Pull answered" << pull.status << "- nothing changed";
        co_return SyncOutcome{};
    }
    const QString error = applyReply(pull.body, nullptr);
    if (!error.isEmpty())
        co_return SyncOutcome{QStringLiteral("pull: ") + error, std::nullopt};
    co_return SyncOutcome{};
}

QJsonArray SyncService::collectEntries() const
{
    const PreferencesStore &preferences = Platform::current().preferences();
    const QString stamp = entryStamp(Platform::current().clock().now());
    QJsonArray entries;
    for (const QString &key : preferences.keys()) {
        if (!isSynced(key))
            continue;
        // The reading record goes as its stored text, like any other text value.
        entries.append(QJsonObject{{"key", key},
                                   {"value", QJsonValue::fromVariant(preferences.value(key))},
                                   {"updated_at", stamp}});
    }
    return entries;
}

QByteArray SyncService::entriesBody(const QJsonArray &entries) const
{
    return QJsonDocument(QJsonObject{{"device_id", m_deviceId}, {"entries", entries}})
        .toJson(QJsonDocument::Compact);
}

HttpHeaders SyncService::headers(bool jsonBody) const
{
    HttpHeaders headers{{"Authorization", "Bearer " + m_token.toUtf8()}};
    if (jsonBody)
        headers.prepend({QByteArray("Content-Type"), QByteArray("application/json")});
    return headers;
}

QString SyncService::pullUrl() const
{
    QString url = m_baseUrl + kPullPath;
    if (!m_lastSyncTime.isEmpty())
        url += QStringLiteral("?since=") + uriComponent(m_lastSyncTime);
    return url;
}

QString SyncService::applyReply(const QByteArray &body, QJsonObject *decoded)
{
    QString parseError;
    const std::optional<QVariant> document = TypedJson::parse(body, &parseError);
    if (!document)
        return QStringLiteral("reply is not JSON: ") + parseError;
    if (document->typeId() != QMetaType::QVariantMap)
        return QStringLiteral("reply is not a JSON object");
    const QVariantMap reply = document->toMap();
    const QVariant entries = reply.value("entries");
    if (entries.typeId() != QMetaType::QVariantList)
        return QStringLiteral("\"entries\" is missing or not an array");

    PreferencesStore &preferences = Platform::current().preferences();
    for (const QVariant &item : entries.toList()) {
        const QVariant key = item.toMap().value("key");
        if (key.typeId() != QMetaType::QString)
            return QStringLiteral("an entry has no text \"key\"");
        const QVariant value = item.toMap().value("value");
        // The server speaks only for the user's synced data, never for the
        // program's own settings or identity.
        if (!isSynced(key.toString())) {
            qCDebug(lcSync).noquote() << "Ignoring received key" << key.toString();
            continue;
        }
        if (!isStorable(value))
            continue;
        if (!preferences.setValue(key.toString(), value))
            return QStringLiteral("cannot store ") + key.toString();
    }

    const QVariant serverTime = reply.value("server_time");
    if (serverTime.typeId() != QMetaType::QString)
        return QStringLiteral("\"server_time\" is missing or not text");
    m_lastSyncTime = serverTime.toString();
    if (!preferences.setString(kLastSyncKey, m_lastSyncTime))
        return QStringLiteral("cannot store ") + kLastSyncKey;
    if (decoded)
        *decoded = QJsonObject::fromVariantMap(reply);
    return {};
}
