/*
 * Answers the sync requests: reading reports, merge, push and pull. Each handler first asks for
 * the caller's identity, then reads its input and answers 400 if that fails, and only then calls
 * context.sync with the account's id. Merge and pull answer with entries and a server time, push
 * with a count and a server time; a client sends that time back as "since" to get only what
 * changed later.
 */
#include "routes.h"

#include "http_reply.h"
#include "protocol/api_paths.h"
#include "protocol/json_input.h"
#include "protocol/read_report.h"
#include "protocol/sync_messages.h"
#include "protocol/synced_keys.h"
#include "server_context.h"

#include <QRegularExpression>

namespace {

// The push and merge body, all of it or nothing. Entries under keys that are not
// synced are left out.
std::optional<QList<SyncEntry>> entriesFrom(const httplib::Request &req, QString *error)
{
    const auto request = SyncRequest::parse(QByteArray::fromStdString(req.body), error);
    if (!request)
        return std::nullopt;
    QList<SyncEntry> entries;
    for (const SentEntry &entry : request->entries) {
        // An unknown key is skipped without an error, so the other entries of the same request
        // still go through.
        if (SyncedKeys::isSynced(entry.key))
            entries << SyncEntry{entry.key, entry.value, entry.updatedAtMs};
    }
    return entries;
}

QJsonObject stateReply(const SyncState &state)
{
    SyncReply reply;
    reply.entries.reserve(state.entries.size());
    for (const SyncEntry &entry : state.entries)
        reply.entries.append({entry.key, entry.value.toVariant()});
    // Sent as a string of digits, the form sinceFrom reads back.
    reply.serverTime = QString::number(state.serverTime);
    return reply.toJson();
}

// "since" is a server_time this server gave: its change stamp.
std::optional<std::optional<qint64>> sinceFrom(const httplib::Request &req)
{
    // The outer optional tells whether the parameter is acceptable, the inner one whether it was
    // given: a missing "since" is a valid request for everything, a malformed one is null outside
    // and becomes a 400.
    if (!req.has_param(SyncPull::kSinceParameter))
        return std::optional<qint64>();
    // Eighteen digits stay below the qint64 limit of about 9.2e18, so the conversion below cannot
    // overflow.
    thread_local const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString since = QString::fromStdString(req.get_param_value(SyncPull::kSinceParameter));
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
    const auto body = JsonInput::object(QByteArray::fromStdString(req.body), &error);
    // Both steps write to the same error text, so the 400 carries the message of whichever failed.
    const auto report = body ? ReadReport::parse(*body, &error) : std::nullopt;
    if (!report)
        return HttpReply::error(res, 400, error);
    context.sync.recordRead(identity->accountId, report->sectionKey());
    HttpReply::json(res, ReadReport::recordedReply());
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
    // Merge sends back the whole account; push saves that traffic and sends only the count and the
    // stamp.
    if (answerAll)
        return HttpReply::json(res, stateReply(context.sync.merge(identity->accountId, *entries)));
    const qint64 serverTime = context.sync.push(identity->accountId, *entries);
    // The count is of entries under synced keys, whether or not they changed anything in the
    // store.
    HttpReply::json(res, PushReply{entries->size(), QString::number(serverTime)}.toJson());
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
    // The handlers hold context by reference, so it must outlive the server.
    server.Post(path(ApiPaths::readReport), [&context](const httplib::Request &req, httplib::Response &res) {
        contentRead(req, res, context);
    });
    server.Post(path(ApiPaths::syncMerge), [&context](const httplib::Request &req, httplib::Response &res) {
        merge(req, res, context, true);
    });
    server.Post(path(ApiPaths::syncPush), [&context](const httplib::Request &req, httplib::Response &res) {
        merge(req, res, context, false);
    });
    server.Get(path(ApiPaths::syncPull), [&context](const httplib::Request &req, httplib::Response &res) {
        pull(req, res, context);
    });
}

} // namespace Routes
