/*
 * Converts the sync messages to and from JSON and checks what arrives. A request body passes
 * through JsonInput::object, then each entry through sentEntry, which stops at the first fault, so
 * one bad entry refuses the whole request. Replies are read more loosely: SyncReply checks its
 * keys' type but hands the values on unchecked as QVariant, and PushReply gives no reason for a
 * refusal. The parsers that take error write to it without a null check, so it must point to a
 * string.
 */
#include "protocol/sync_messages.h"

#include "protocol/api_paths.h"
#include "protocol/json_input.h"
#include "protocol/read_map.h"
#include "protocol/synced_keys.h"
#include "protocol/typed_json.h"
#include "protocol/wire_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"key"_s;
const QString kValue = u"value"_s;
const QString kUpdatedAt = u"updated_at"_s;
const QString kDeviceId = u"device_id"_s;
const QString kEntries = u"entries"_s;
const QString kServerTime = u"server_time"_s;
const QString kStored = u"stored"_s;

// Accepts text, numbers, booleans and flat arrays of text. Null, an object and an absent value
// fail, and so does a nested array, because its items must be strings.
bool isSyncedValue(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        // An empty array passes, as all_of is true when there is nothing to test.
        return std::all_of(items.begin(), items.end(), [](const QJsonValue &item) { return item.isString(); });
    }
    return value.isString() || value.isDouble() || value.isBool();
}

// Why a reading record's text cannot be taken, or nothing.
std::optional<QString> readMapFault(const QJsonValue &value)
{
    QString fault;
    // A value that is not a string skips the parser and leaves fault empty, which selects the
    // general message below.
    const std::optional<ReadMap> record =
        value.isString() ? ReadMaps::parse(value.toString(), &fault) : std::nullopt;
    if (!record)
        return u"\"value\" of \"%1\" %2"_s.arg(SyncedKeys::readMap,
                                                fault.isEmpty() ? u"must be the text of a JSON object of numbers"_s : fault);
    // ReadMaps::parse judges only the marks, so the section keys still need the name rule and
    // their own length limit.
    for (auto it = record->begin(); it != record->end(); ++it) {
        if (const auto keyFault = JsonInput::textFault(it.key(), SyncLimits::kMaxSectionKeyLength, JsonInput::TextKind::Name))
            return u"a section key in \"%1\" %2"_s.arg(SyncedKeys::readMap, *keyFault);
    }
    return std::nullopt;
}

// The key is read first because every later message names it. The type check comes before
// valueFault, which looks only at strings and array items and would find nothing wrong with null.
std::optional<SentEntry> sentEntry(const QJsonValue &item, QString *error)
{
    if (!item.isObject()) {
        *error = u"each entry must be an object with a string \"key\""_s;
        return std::nullopt;
    }
    const QJsonObject object = item.toObject();
    const auto key = JsonInput::text(object, kKey, SyncLimits::kMaxKeyLength, error);
    if (!key)
        return std::nullopt;
    const QJsonValue value = object.value(kValue);
    if (!isSyncedValue(value)) {
        *error = u"\"value\" of \"%1\" must be a string, number, boolean or array of strings"_s.arg(*key);
        return std::nullopt;
    }
    if (const auto fault = JsonInput::valueFault(value, SyncLimits::kMaxValueLength)) {
        *error = u"\"value\" of \"%1\" %2"_s.arg(*key, *fault);
        return std::nullopt;
    }
    // The reading record travels as text inside a string, so it needs a second parse; by now
    // valueFault has limited its length.
    if (*key == SyncedKeys::readMap) {
        if (const auto fault = readMapFault(value)) {
            *error = *fault;
            return std::nullopt;
        }
    }
    const auto time = WireTime::read(object.value(kUpdatedAt));
    if (!time) {
        *error = u"\"updated_at\" of \"%1\" must be a local ISO-8601 time"_s.arg(*key);
        return std::nullopt;
    }
    return SentEntry{*key, value, *time};
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QJsonObject SentEntry::toJson() const
{
    return {{kKey, key}, {kValue, value}, {kUpdatedAt, WireTime::write(updatedAtMs)}};
}

QByteArray SyncRequest::write() const
{
    QJsonArray items;
    for (const SentEntry &entry : entries)
        items.append(entry.toJson());
    QJsonObject body{{kEntries, items}};
    // The member is left out when there is no stamp, and parse reads its absence the same way.
    if (firstSyncStamp)
        body.insert(kDeviceId, *firstSyncStamp);
    return compact(body);
}

std::optional<SyncRequest> SyncRequest::parse(const QByteArray &body, QString *error)
{
    const auto object = JsonInput::object(body, error);
    if (!object)
        return std::nullopt;
    const QJsonValue items = object->value(kEntries);
    // An absent "entries" is undefined, not an array, and is refused; an empty array is accepted.
    if (!items.isArray() || items.toArray().size() > SyncLimits::kMaxEntries) {
        *error = u"\"entries\" must be an array of at most %1 entries"_s.arg(SyncLimits::kMaxEntries);
        return std::nullopt;
    }
    SyncRequest request;
    // Absence is allowed, but a stamp that is present must be a valid name, so an empty string or
    // null refuses the request instead of passing for no stamp.
    if (object->contains(kDeviceId)) {
        request.firstSyncStamp = JsonInput::text(*object, kDeviceId, SyncLimits::kMaxFirstSyncStampLength, error);
        if (!request.firstSyncStamp)
            return std::nullopt;
    }
    for (const QJsonValue &item : items.toArray()) {
        const auto entry = sentEntry(item, error);
        if (!entry)
            return std::nullopt;
        // Entries keep the order they were sent in, and a key that occurs twice gives two entries,
        // so whoever applies them has to settle repeats.
        request.entries << *entry;
    }
    return request;
}

QJsonObject SyncReply::toJson() const
{
    QJsonArray items;
    for (const Entry &entry : entries)
        items.append(QJsonObject{{kKey, entry.key}, {kValue, QJsonValue::fromVariant(entry.value)}});
    return {{kEntries, items}, {kServerTime, serverTime}};
}

QByteArray SyncReply::write() const
{
    return compact(toJson());
}

std::optional<SyncReply> SyncReply::parse(const QByteArray &body, QString *error)
{
    const auto refuse = [error](const QString &why) -> std::optional<SyncReply> {
        *error = why;
        return std::nullopt;
    };
    QString parseError;
    // Parsed through TypedJson into variants rather than QJsonDocument, so the type checks below
    // compare QMetaType ids.
    const std::optional<QVariant> document = TypedJson::parse(body, &parseError);
    if (!document)
        return refuse(u"reply is not JSON: "_s + parseError);
    if (document->typeId() != QMetaType::QVariantMap)
        return refuse(u"reply is not a JSON object"_s);
    const QVariantMap reply = document->toMap();
    const QVariant entries = reply.value(kEntries);
    if (entries.typeId() != QMetaType::QVariantList)
        return refuse(u"\"entries\" is missing or not an array"_s);
    const QVariant serverTime = reply.value(kServerTime);
    if (serverTime.typeId() != QMetaType::QString)
        return refuse(u"\"server_time\" is missing or not text"_s);
    const QVariantList items = entries.toList();
    SyncReply parsed;
    parsed.serverTime = serverTime.toString();
    parsed.entries.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An item that is not an object becomes an empty map, so it fails the key check below and
        // is reported by its index, counted from 0.
        const QVariantMap item = items.at(i).toMap();
        const QVariant key = item.value(kKey);
        if (key.typeId() != QMetaType::QString)
            return refuse(u"entry %1 has no text \"key\""_s.arg(i));
        // An entry without "value" is still taken, with an invalid QVariant, so a caller has to
        // check the value before using it.
        parsed.entries.append({key.toString(), item.value(kValue)});
    }
    return parsed;
}

QJsonObject PushReply::toJson() const
{
    return {{kStored, stored}, {kServerTime, serverTime}};
}

std::optional<PushReply> PushReply::parse(const QByteArray &body)
{
    // A body that is not a JSON object gives an empty one, and the check below then refuses it for
    // its absent members.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue stored = object.value(kStored);
    const QJsonValue serverTime = object.value(kServerTime);
    // The variant's type tells a whole number from a fraction: 3 is LongLong and passes, while 3.5
    // is a double and is refused, as is the text "3".
    if (stored.toVariant().typeId() != QMetaType::LongLong || !serverTime.isString())
        return std::nullopt;
    return PushReply{stored.toInteger(), serverTime.toString()};
}

namespace SyncPull {

QString pathAndQuery(const QString &serverTime)
{
    QString path = ApiPaths::syncPull;
    // Without a server time the path goes out with no query at all. Otherwise the time is escaped,
    // so "12:30+02:00" becomes "12%3A30%2B02%3A00"; a bare plus sign could be read as a space by
    // the receiver.
    if (!serverTime.isEmpty()) {
        // As encodeURIComponent does: everything but letters, digits and -_.!~*'() is escaped.
        path += u'?' + QLatin1StringView(kSinceParameter) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(serverTime, "!*'()"));
    }
    return path;
}

} // namespace SyncPull
