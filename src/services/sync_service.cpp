#include "services/sync_service.h"

#include "platform/http.h"
#include "platform/platform.h"
#include "services/access_service.h"
#include "services/log_categories.h"
#include "services/reading_record.h"
#include "services/storage_keys.h"
#include "services/typed_json.h"

#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kMergePath = QStringLiteral("/api/v1/sync/merge");
const QString kPushPath = QStringLiteral("/api/v1/sync/push");
const QString kPullPath = QStringLiteral("/api/v1/sync/pull");
// The stamp of a value that did not change on this device (taken from the server, or
// stored before change times were kept): older than any real change, so it never wins.
const QString kUnknownChangeStamp = QStringLiteral("2000-01-01T00:00:00.000");

QString describe(const HttpResponse &response)
{
    if (response.tooLarge)
        return QStringLiteral("reply is over the limit of %1 bytes").arg(SyncService::kMaxReplyBytes);
    return response.error.isEmpty() ? QStringLiteral("HTTP %1").arg(response.status) : response.error;
}

// Local time without zone, as the server reads "updated_at". The clock counts
// milliseconds, so the optional microsecond digits never arise.
QString changeStamp(qint64 changedAt)
{
    if (changedAt <= 0)
        return kUnknownChangeStamp;
    return QDateTime::fromMSecsSinceEpoch(changedAt).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// As encodeURIComponent does: everything but letters, digits and -_.!~*'() is escaped.
QString uriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

bool sameTyped(const QVariant &a, const QVariant &b)
{
    return a.typeId() == b.typeId() && a == b;
}

QList<QJsonArray> inBatches(const QJsonArray &entries, int size)
{
    QList<QJsonArray> batches{QJsonArray()};
    for (const QJsonValue &entry : entries) {
        if (batches.last().size() == size)
            batches.append(QJsonArray());
        batches.last().append(entry);
    }
    return batches;
}

HttpHeaders authorized(const QString &token, bool jsonBody)
{
    HttpHeaders headers{{"Authorization", "Bearer " + token.toUtf8()}};
    if (jsonBody)
        headers.prepend({QByteArray("Content-Type"), QByteArray("application/json")});
    return headers;
}

qint64 nowMs()
{
    return Platform::current().clock().now().toMSecsSinceEpoch();
}

} // namespace

const QStringList SyncService::kSyncedPrefixes{PreferenceKeys::readMap.name, PreferenceKeys::bookmarkPrefix,
                                               PreferenceKeys::settingsPrefix, PreferenceKeys::journalPrefix};

SyncService &SyncService::instance()
{
    static SyncService service;
    return service;
}

std::optional<qint64> SyncService::lastSuccess()
{
    return PreferenceKeys::syncLastSuccess.find(Platform::current().preferences());
}

bool SyncService::isSynced(const QString &key)
{
    return std::any_of(kSyncedPrefixes.begin(), kSyncedPrefixes.end(),
                       [&key](const QString &prefix) { return key.startsWith(prefix); });
}

QCoro::Task<> SyncService::init()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    m_baseUrl = PreferenceKeys::apiBaseUrl.find(preferences).value_or(QString());
    m_firstSyncStamp = PreferenceKeys::firstSyncStamp.read(preferences);
    m_lastSyncTime = PreferenceKeys::lastSyncTime.read(preferences);
    m_token = (co_await Platform::current().secureStore().read(SecretKeys::authToken.name)).value_or(QString());

    if (m_firstSyncStamp.isEmpty()) {
        m_firstSyncStamp = QString::number(nowMs());
        if (!PreferenceKeys::firstSyncStamp.write(Platform::current().preferences(), m_firstSyncStamp))
            qCWarning(lcSync) << "The sync device id could not be stored";
    }
}

QCoro::Task<SyncOutcome> SyncService::fullMerge()
{
    if (!isReady())
        co_return SyncOutcome{};
    m_loggedInAgain = false;
    const QList<QJsonArray> batches = inBatches(collectEntries(), kMaxEntriesPerRequest);
    const auto pushFailure = co_await pushAllButLast(batches);
    if (pushFailure)
        co_return SyncOutcome{QStringLiteral("merge: ") + *pushFailure, std::nullopt};
    const HttpResponse response = co_await send(QUrl(m_baseUrl + kMergePath), entriesBody(batches.last()));
    if (!response.error.isEmpty())
        co_return SyncOutcome{QStringLiteral("merge: ") + describe(response), std::nullopt};
    if (response.status != 200) {
        qCDebug(lcSync) << "Merge answered" << response.status << "- nothing changed";
        co_return SyncOutcome{QString(), std::nullopt, response.status};
    }
    QJsonObject decoded;
    const QString error = applyReply(response.body, &decoded);
    if (!error.isEmpty())
        co_return SyncOutcome{QStringLiteral("merge: ") + error, std::nullopt};
    co_return SyncOutcome{QString(), decoded};
}

QCoro::Task<SyncOutcome> SyncService::sync()
{
    if (!isReady())
        co_return SyncOutcome{};
    m_loggedInAgain = false;

    const QJsonArray entries = collectEntries();
    if (!entries.isEmpty()) {
        QList<QJsonArray> batches = inBatches(entries, kMaxEntriesPerRequest);
        batches.append(QJsonArray()); // every batch is a push here; the empty one is never sent
        const auto pushFailure = co_await pushAllButLast(batches);
        if (pushFailure)
            co_return SyncOutcome{QStringLiteral("push: ") + *pushFailure, std::nullopt};
    }

    const HttpResponse pull = co_await send(QUrl(pullUrl()), std::nullopt);
    if (!pull.error.isEmpty())
        co_return SyncOutcome{QStringLiteral("pull: ") + describe(pull), std::nullopt};
    if (pull.status != 200) {
        qCDebug(lcSync) << "Pull answered" << pull.status << "- nothing changed";
        co_return SyncOutcome{QString(), std::nullopt, pull.status};
    }
    const QString error = applyReply(pull.body, nullptr);
    if (!error.isEmpty())
        co_return SyncOutcome{QStringLiteral("pull: ") + error, std::nullopt};
    co_return SyncOutcome{};
}

QCoro::Task<std::optional<QString>> SyncService::pushAllButLast(QList<QJsonArray> batches)
{
    for (qsizetype i = 0; i + 1 < batches.size(); ++i) {
        const HttpResponse push = co_await send(QUrl(m_baseUrl + kPushPath), entriesBody(batches.at(i)));
        // What the server says to a push is its own business; no answer at all ends the operation.
        if (!push.error.isEmpty())
            co_return describe(push);
        if (push.status != 200)
            qCDebug(lcSync) << "Push answered" << push.status;
    }
    co_return std::nullopt;
}

QCoro::Task<HttpResponse> SyncService::send(QUrl url, std::optional<QByteArray> body)
{
    while (true) {
        HttpResponse response;
        if (body)
            response = co_await Platform::current().http().post(url, authorized(m_token, true), *body, {kRequestLimit, kMaxReplyBytes});
        else
            response = co_await Platform::current().http().get(url, authorized(m_token, false), {kRequestLimit, kMaxReplyBytes});
        // An expired token: one fresh login for the whole operation, then the same request again.
        if (response.status != 401 || std::exchange(m_loggedInAgain, true))
            co_return response;
        const std::optional<QString> token = co_await AccessService::ensureToken(m_baseUrl, true);
        if (!token || *token == m_token)
            co_return response;
        qCDebug(lcSync) << "Logged in again after a refused request";
        m_token = *token;
    }
}

QJsonArray SyncService::collectEntries()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    m_collectedAt = nowMs();
    QJsonArray entries;
    for (const QString &key : preferences.keys()) {
        if (!isSynced(key))
            continue;
        // The reading record goes as its stored text, like any other text value.
        entries.append(QJsonObject{{u"key"_s, key},
                                   {u"value"_s, QJsonValue::fromVariant(preferences.value(key))},
                                   {u"updated_at"_s, changeStamp(preferences.changedAt(key))}});
    }
    return entries;
}

QByteArray SyncService::entriesBody(const QJsonArray &entries) const
{
    return QJsonDocument(QJsonObject{{u"device_id"_s, m_firstSyncStamp}, {u"entries"_s, entries}})
        .toJson(QJsonDocument::Compact);
}

QString SyncService::pullUrl() const
{
    QString url = m_baseUrl + kPullPath;
    if (!m_lastSyncTime.isEmpty())
        url += QStringLiteral("?since=") + uriComponent(m_lastSyncTime);
    return url;
}

std::optional<QVariant> SyncService::receivedValue(const QString &key, const QVariant &value,
                                                   const QVariant &current) const
{
    if (!PreferencesStore::isStorable(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QString && value.toString().size() > kMaxValueBytes) {
        qCWarning(lcSync).noquote() << "Ignoring received" << key << "of" << value.toString().size() << "characters";
        return std::nullopt;
    }
    if (key == PreferenceKeys::readMap.name) {
        // Mark by mark: a mark made here meanwhile, or one the server has not seen yet, stays.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        const ReadingRecord ours = ReadingRecords::decode(current);
        const ReadingRecord merged = ReadingRecords::merged(ours, ReadingRecords::plausibleMarks(value.toString()));
        return merged == ours && current.isValid() ? std::nullopt : std::optional<QVariant>(ReadingRecords::encode(merged));
    }
    if (sameTyped(value, current))
        return std::nullopt;
    // Changed here after the entries were sent: that later change wins, and travels next time.
    if (Platform::current().preferences().changedAt(key) > m_collectedAt)
        return std::nullopt;
    return value;
}

QString SyncService::applyReply(const QByteArray &body, QJsonObject *decoded)
{
    if (body.size() > kMaxReplyBytes)
        return QStringLiteral("reply of %1 bytes is over the limit of %2").arg(body.size()).arg(kMaxReplyBytes);
    QString parseError;
    const std::optional<QVariant> document = TypedJson::parse(body, &parseError);
    if (!document)
        return QStringLiteral("reply is not JSON: ") + parseError;
    if (document->typeId() != QMetaType::QVariantMap)
        return QStringLiteral("reply is not a JSON object");
    const QVariantMap reply = document->toMap();
    const QVariant entries = reply.value(u"entries"_s);
    if (entries.typeId() != QMetaType::QVariantList)
        return QStringLiteral("\"entries\" is missing or not an array");

    PreferencesStore &preferences = Platform::current().preferences();
    const QVariantList items = entries.toList();
    if (items.size() > kMaxReceivedEntries)
        qCWarning(lcSync) << "The reply holds" << items.size() << "entries; only the first" << kMaxReceivedEntries
                          << "are taken";
    // Everything the reply changes goes into one write.
    QHash<QString, QVariant> changes;
    QString error;
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), kMaxReceivedEntries); ++i) {
        const QVariant key = items.at(i).toMap().value(u"key"_s);
        if (key.typeId() != QMetaType::QString) {
            error = QStringLiteral("an entry has no text \"key\"");
            break;
        }
        // The server speaks only for the user's synced data, never for the
        // program's own settings or identity.
        if (!isSynced(key.toString())) {
            qCDebug(lcSync).noquote() << "Ignoring received key" << key.toString();
            continue;
        }
        const QVariant current = changes.contains(key.toString()) ? changes.value(key.toString())
                                                                   : preferences.value(key.toString());
        if (const auto value = receivedValue(key.toString(), items.at(i).toMap().value(u"value"_s), current))
            changes.insert(key.toString(), *value);
    }

    const QVariant serverTime = reply.value(u"server_time"_s);
    if (error.isEmpty() && serverTime.typeId() != QMetaType::QString)
        error = QStringLiteral("\"server_time\" is missing or not text");
    if (error.isEmpty()) {
        m_lastSyncTime = serverTime.toString();
        changes.insert(PreferenceKeys::lastSyncTime.name, m_lastSyncTime);
        changes.insert(PreferenceKeys::syncLastSuccess.name, nowMs());
    }
    // Entries taken before an error stay taken, as they would one by one.
    if (!changes.isEmpty() && !preferences.setValues(changes, 0))
        return QStringLiteral("cannot store the received entries");
    if (!error.isEmpty())
        return error;
    if (decoded)
        *decoded = QJsonObject::fromVariantMap(reply);
    return {};
}
