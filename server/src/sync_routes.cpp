#include "routes.h"

#include "http_reply.h"
#include "json_input.h"
#include "read_map.h"
#include "server_context.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

constexpr int maxKeyLength = 128;
constexpr int maxEntries = 1000;
constexpr int maxIdLength = 64;
// A reading record's key is "stage.section", as the read report records it.
constexpr int maxSectionKeyLength = 2 * maxIdLength + 1;
constexpr int maxDeviceIdLength = 128;
// The program never stores a text over 1 MB; the body limit usually cuts earlier.
constexpr int maxValueLength = 1024 * 1024;

// The device's local time "YYYY-MM-DDTHH:MM:SS.mmm[uuu]", read as UTC: only the order matters.
std::optional<qint64> updatedAt(const QJsonValue &value)
{
    thread_local const QRegularExpression form(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2})(?:\.(\d{1,9}))?Z?$)"));
    const auto match = form.match(value.toString());
    if (!value.isString() || !match.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    const QTime time = QTime::fromString(match.captured(2), Qt::ISODate);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const qint64 millis = match.captured(3).leftJustified(3, QLatin1Char('0')).left(3).toLongLong();
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() + millis;
}

bool isSyncedValue(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        return std::all_of(items.begin(), items.end(), [](const QJsonValue &item) { return item.isString(); });
    }
    return value.isString() || value.isDouble() || value.isBool();
}

// Why a reading record's section keys cannot be stored, or nothing.
std::optional<QString> sectionKeyFault(const ReadMap &record)
{
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (const auto fault = JsonInput::textFault(it.key(), maxSectionKeyLength, JsonInput::TextKind::Name))
            return QStringLiteral("a section key in \"read_map\" %1").arg(*fault);
    }
    return std::nullopt;
}

std::optional<SyncEntry> entryFrom(const QJsonValue &item, QString *error)
{
    if (!item.isObject()) {
        *error = QStringLiteral("each entry must be an object with a string \"key\"");
        return std::nullopt;
    }
    const QJsonObject object = item.toObject();
    const auto key = JsonInput::text(object, QStringLiteral("key"), maxKeyLength, error);
    if (!key)
        return std::nullopt;
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (!isSyncedValue(value)) {
        *error = QStringLiteral("\"value\" of \"%1\" must be a string, number, boolean or array of strings").arg(*key);
        return std::nullopt;
    }
    if (const auto fault = JsonInput::valueFault(value, maxValueLength)) {
        *error = QStringLiteral("\"value\" of \"%1\" %2").arg(*key, *fault);
        return std::nullopt;
    }
    if (*key == SyncEntries::readMapKey) {
        const auto record = value.isString() ? ReadMaps::parse(value.toString()) : std::nullopt;
        if (!record) {
            *error = QStringLiteral("\"value\" of \"read_map\" must be the text of a JSON object of numbers");
            return std::nullopt;
        }
        if (const auto fault = sectionKeyFault(*record)) {
            *error = *fault;
            return std::nullopt;
        }
    }
    const auto time = updatedAt(object.value(QStringLiteral("updated_at")));
    if (!time) {
        *error = QStringLiteral("\"updated_at\" of \"%1\" must be a local ISO-8601 time").arg(*key);
        return std::nullopt;
    }
    return SyncEntry{*key, value, *time};
}

// The push and merge body. Entries under keys that are not synced are left out.
std::optional<QList<SyncEntry>> entriesFrom(const httplib::Request &req, QString *error)
{
    const auto body = JsonInput::object(req.body, error);
    if (!body)
        return std::nullopt;
    const QJsonValue items = body->value(QStringLiteral("entries"));
    if (!items.isArray() || items.toArray().size() > maxEntries) {
        *error = QStringLiteral("\"entries\" must be an array of at most %1 entries").arg(maxEntries);
        return std::nullopt;
    }
    // Optional: older clients send none.
    if (body->contains(QStringLiteral("device_id"))
        && !JsonInput::text(*body, QStringLiteral("device_id"), maxDeviceIdLength, error))
        return std::nullopt;
    QList<SyncEntry> entries;
    for (const QJsonValue &item : items.toArray()) {
        const auto entry = entryFrom(item, error);
        if (!entry)
            return std::nullopt;
        if (SyncEntries::isSyncedKey(entry->key))
            entries << *entry;
    }
    return entries;
}

QJsonObject stateReply(const SyncState &state)
{
    QJsonArray entries;
    for (const SyncEntry &entry : state.entries)
        entries.append(QJsonObject{{QStringLiteral("key"), entry.key}, {QStringLiteral("value"), entry.value}});
    return {{QStringLiteral("entries"), entries}, {QStringLiteral("server_time"), QString::number(state.serverTime)}};
}

std::optional<std::optional<qint64>> sinceFrom(const httplib::Request &req)
{
    if (!req.has_param("since"))
        return std::optional<qint64>();
    thread_local const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString since = QString::fromStdString(req.get_param_value("since"));
    if (!digits.match(since).hasMatch())
        return std::nullopt;
    return std::optional<qint64>(since.toLongLong());
}

void contentRead(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    const auto identity = Routes::requireIdentity(req, res, context);
    if (!identity)
        return;
    QString error;
    const auto body = JsonInput::object(req.body, &error);
    const auto stage = body ? JsonInput::text(*body, QStringLiteral("stage"), maxIdLength, &error) : std::nullopt;
    const auto section = stage ? JsonInput::text(*body, QStringLiteral("section"), maxIdLength, &error) : std::nullopt;
    if (!section)
        return HttpReply::error(res, 400, error);
    context.sync.recordRead(identity->accountId, *stage + QLatin1Char('.') + *section);
    HttpReply::json(res, {{QStringLiteral("recorded"), true}});
}

void merge(const httplib::Request &req, httplib::Response &res, ServerContext &context, bool answerAll)
{
    const auto identity = Routes::requireIdentity(req, res, context);
    if (!identity)
        return;
    QString error;
    const auto entries = entriesFrom(req, &error);
    if (!entries)
        return HttpReply::error(res, 400, error);
    if (answerAll)
        return HttpReply::json(res, stateReply(context.sync.merge(identity->accountId, *entries)));
    const qint64 serverTime = context.sync.push(identity->accountId, *entries);
    HttpReply::json(res, {{QStringLiteral("stored"), entries->size()},
                          {QStringLiteral("server_time"), QString::number(serverTime)}});
}

void pull(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    const auto identity = Routes::requireIdentity(req, res, context);
    if (!identity)
        return;
    const auto since = sinceFrom(req);
    if (!since)
        return HttpReply::error(res, 400, QStringLiteral("\"since\" must be a server_time this server gave"));
    HttpReply::json(res, stateReply(context.sync.pull(identity->accountId, *since)));
}

} // namespace

namespace Routes {

void installSync(httplib::Server &server, ServerContext &context)
{
    server.Post("/api/v1/content/read", [&context](const httplib::Request &req, httplib::Response &res) {
        contentRead(req, res, context);
    });
    server.Post("/api/v1/sync/merge", [&context](const httplib::Request &req, httplib::Response &res) {
        merge(req, res, context, true);
    });
    server.Post("/api/v1/sync/push", [&context](const httplib::Request &req, httplib::Response &res) {
        merge(req, res, context, false);
    });
    server.Get("/api/v1/sync/pull", [&context](const httplib::Request &req, httplib::Response &res) {
        pull(req, res, context);
    });
}

} // namespace Routes
