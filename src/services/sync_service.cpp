/*
 * Sends locally changed preference entries to the server and stores what comes back. A sync or
 * merge first gathers every changed key into size-limited batches, sends them one after another,
 * then reads the server's reply, checks it whole and writes the result in a single store
 * operation. That same write records how far this device's changes have reached the server, which
 * decides what the next run sends. The token, collection time and set of unsent keys live in
 * members that stay in use across each co_await, so one operation must end before the next begins.
 * init or prepare must have run first, since both operations return an empty outcome without an
 * address and a token.
 */
#include "services/sync_service.h"

#include "platform/http.h"
#include "platform/platform.h"
#include "services/access_service.h"
#include "services/log_categories.h"
#include "services/reading_record.h"
#include "services/storage_keys.h"
#include "services/synced_values.h"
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
// A hostile reply may refuse thousands of values; the log names the first few.
constexpr int kLoggedRefusals = 10;

using Failure = SyncOutcome::Failure;

QString describe(const HttpResponse &response)
{
    // Tested first, so a reply cut off by the size limit is named by that limit whatever the error
    // text holds.
    if (response.tooLarge)
        return QStringLiteral("reply is over the limit of %1 bytes").arg(SyncService::kMaxReplyBytes);
    return response.error.isEmpty() ? QStringLiteral("HTTP %1").arg(response.status) : response.error;
}

// No reply at all, or one too large to read.
SyncOutcome unanswered(const QString &operation, const HttpResponse &response)
{
    // A reply that is too large still proves that the server answered, so it counts as BadReply,
    // not Unreachable.
    return SyncOutcome::stopped(response.tooLarge ? Failure::BadReply : Failure::Unreachable,
                                operation + describe(response));
}

// The wire form the server orders by has no zone designator: it is written in UTC,
// so the order holds whatever zone each device is in. The clock counts milliseconds,
// so the optional microsecond digits never arise.
QString changeStamp(qint64 changedAt)
{
    // Zero means that no local change time is known. A real time such as 1500 becomes a text
    // ending in 00:00:01.500, with fixed-width fields, so comparing two stamps as text also
    // compares them in time.
    if (changedAt <= 0)
        return kUnknownChangeStamp;
    return QDateTime::fromMSecsSinceEpoch(changedAt, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// As encodeURIComponent does: everything but letters, digits and -_.!~*'() is escaped.
QString uriComponent(const QString &text)
{
    // The characters named here are added to those Qt leaves alone anyway (letters, digits and
    // -._~). A time such as 10:30+02 becomes 10%3A30%2B02; a bare plus sign could be read as a
    // space in a query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

bool sameTyped(const QVariant &a, const QVariant &b)
{
    // QVariant equality compares numbers across types, so the integer 1 equals the real 1.0. The
    // type check keeps them apart, so a value that changes only its type is still stored.
    return a.typeId() == b.typeId() && a == b;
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

// What of the local changes is known to have reached `server`: everything changed up to
// `until` except `unsent`. Nothing is known when this device never synced with it, or
// when the clock has gone back since: then every synced key counts as changed.
struct SentState
{
    // Milliseconds since the epoch, inclusive: a change stamped exactly at this time counts as
    // sent.
    qint64 until = 0;
    QSet<QString> unsent;
};

// Returns nullopt when no record of earlier sending applies, which makes changedKeys pick every
// synced key. With a stored time of 9000 and a clock now showing 7000, a new edit would be stamped
// about 7000 and look already sent, so the record is dropped.
std::optional<SentState> sentState(const PreferencesStore &preferences, const QString &server, qint64 now)
{
    const std::optional<qint64> until = preferences.integer(PreferenceKeys::syncSentUntil.name);
    if (!until || preferences.string(PreferenceKeys::syncSentServer.name) != server || *until > now)
        return std::nullopt;
    SentState state{*until, {}};
    const QJsonArray unsent =
        QJsonDocument::fromJson(preferences.string(PreferenceKeys::syncUnsentKeys.name).value_or(QString()).toUtf8()).array();
    for (const QJsonValue &key : unsent)
        state.unsent.insert(key.toString());
    return state;
}

// Values taken from the server carry no change time, so they never count as changes.
QStringList changedKeys(const PreferencesStore &preferences, const std::optional<SentState> &sent)
{
    QStringList keys;
    for (const QString &key : preferences.keys()) {
        // The comparison is strict: with `until` at 4999, a change at 5000 is sent and one at 4999
        // is not. Keys listed as unsent are picked whatever their time, because `until` has
        // already moved past the moment they changed.
        if (SyncService::isSynced(key)
            && (!sent || preferences.changedAt(key) > sent->until || sent->unsent.contains(key)))
            keys.append(key);
    }
    return keys;
}

// The order of names in a QSet is not fixed, so the stored text may differ between runs. That does
// no harm, as sentState reads it back into a set.
QString keyList(const QSet<QString> &keys)
{
    QJsonArray list;
    for (const QString &key : keys)
        list.append(key);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Counts the UTF-8 bytes of the compact form, the same form entriesBody sends, so the sums in
// collectOutgoing match the real request size.
qint64 compactSize(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).size();
}

} // namespace

SyncOutcome SyncOutcome::stopped(Failure failure, QString error)
{
    SyncOutcome outcome;
    outcome.failure = failure;
    outcome.error = std::move(error);
    return outcome;
}

const QStringList SyncService::kSyncedPrefixes{PreferenceKeys::readMap.name,    PreferenceKeys::bookmarkPrefix,
                                               PreferenceKeys::settingsPrefix,  PreferenceKeys::journalPrefix,
                                               PreferenceKeys::answerPrefix,    PreferenceKeys::prayerPrefix};

SyncService &SyncService::instance()
{
    static SyncService service;
    return service;
}

// applyReply moves this time forward only when no key of the operation is left unsent. A sync that
// pulled well but had a batch refused therefore leaves the older time standing.
std::optional<qint64> SyncService::lastSuccess()
{
    return Platform::current().preferences().integer(PreferenceKeys::syncLastSuccess.name);
}

// Uses the same selection as collectOutgoing, but with the address read from the preferences, so
// it works before init has run. Keys held back for their size are counted too while they are
// listed as unsent.
int SyncService::unsyncedCount()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    const QString server = preferences.string(PreferenceKeys::apiBaseUrl.name).value_or(QString());
    return int(changedKeys(preferences, sentState(preferences, server, nowMs())).size());
}

bool SyncService::isSynced(const QString &key)
{
    return std::any_of(kSyncedPrefixes.begin(), kSyncedPrefixes.end(),
                       [&key](const QString &prefix) { return key.startsWith(prefix); });
}

QCoro::Task<> SyncService::init()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    m_baseUrl = preferences.string(PreferenceKeys::apiBaseUrl.name).value_or(QString());
    m_firstSyncStamp = preferences.string(PreferenceKeys::firstSyncStamp.name).value_or(QString());
    m_lastSyncTime = preferences.string(PreferenceKeys::lastSyncTime.name).value_or(QString());
    m_token = (co_await Platform::current().secureStore().read(SecretKeys::authToken.name)).value_or(QString());

    // The stamp must exist before any request, since entriesBody sends it as the device id. If
    // storing it fails, the one just made still serves in memory until init reads the preferences
    // again.
    if (m_firstSyncStamp.isEmpty()) {
        m_firstSyncStamp = QString::number(nowMs());
        if (!Platform::current().preferences().setString(PreferenceKeys::firstSyncStamp.name, m_firstSyncStamp))
            qCWarning(lcSync) << "The sync device id could not be stored";
    }
}

QCoro::Task<bool> SyncService::prepare()
{
    co_await init();
    // Without an address no login is possible, and with a token none is needed; isReady then gives
    // false in the first case and true in the second.
    if (m_baseUrl.isEmpty() || !m_token.isEmpty())
        co_return isReady();
    const std::optional<QString> token = co_await AccessService::ensureToken(m_baseUrl);
    m_token = token.value_or(QString());
    co_return isReady();
}

// Must run before collectOutgoing, which already adds held-back keys to m_unsent; clearing the set
// afterwards would lose them and record them as sent.
void SyncService::begin()
{
    m_loggedInAgain = false;
    m_unsent.clear();
}

// Every end of an operation that got past the isReady check goes through here. A call that was not
// ready returns directly and leaves the earlier outcome in place.
SyncOutcome SyncService::finish(SyncOutcome outcome)
{
    m_lastOutcome = outcome;
    return outcome;
}

QCoro::Task<SyncOutcome> SyncService::fullMerge()
{
    if (!isReady())
        co_return SyncOutcome{};
    begin();
    Outgoing outgoing = collectOutgoing();
    // The merge request carries the last batch and the others are pushed ahead of it, so the reply
    // is asked for only after everything else was offered. Three batches make two pushes and one
    // merge; a single batch makes no push. collectOutgoing returns at least one batch, so takeLast
    // has something to take.
    const QJsonArray last = outgoing.batches.takeLast();
    const PushResult pushed = co_await pushBatches(outgoing.batches);
    if (pushed.error)
        co_return finish(SyncOutcome::stopped(Failure::Unreachable, u"merge: "_s + *pushed.error));
    const HttpResponse response = co_await send(QUrl(m_baseUrl + kMergePath), entriesBody(last));
    if (!response.error.isEmpty() || response.tooLarge)
        co_return finish(unanswered(u"merge: "_s, response));

    SyncOutcome outcome;
    // applyReply is skipped here, so the record of what was sent stays as it was. Batches already
    // pushed in this operation are then picked again next time.
    if (response.status != 200) {
        qCWarning(lcSync) << "Merge answered" << response.status << "- nothing changed";
        outcome.refusedStatus = response.status;
    } else {
        outcome = applyReply(response.body);
        // applyReply returns a fresh outcome, so a push refused earlier has to be carried over or
        // the merge would look complete.
        outcome.refusedStatus = pushed.refusedStatus;
        if (outcome.failed())
            outcome.error.prepend(u"merge: "_s);
    }
    outcome.heldBack = outgoing.heldBack;
    co_return finish(outcome);
}

QCoro::Task<SyncOutcome> SyncService::sync()
{
    if (!isReady())
        co_return SyncOutcome{};
    begin();
    const Outgoing outgoing = collectOutgoing();
    PushResult pushed;
    // The first batch is empty only when there is nothing to send, and then the pull goes out
    // alone.
    if (!outgoing.batches.first().isEmpty())
        pushed = co_await pushBatches(outgoing.batches);
    if (pushed.error)
        co_return finish(SyncOutcome::stopped(Failure::Unreachable, u"push: "_s + *pushed.error));

    const HttpResponse pull = co_await send(QUrl(pullUrl()), std::nullopt);
    if (!pull.error.isEmpty() || pull.tooLarge)
        co_return finish(unanswered(u"pull: "_s, pull));
    SyncOutcome outcome;
    if (pull.status != 200) {
        qCWarning(lcSync) << "Pull answered" << pull.status << "- nothing changed";
        // The first refusal is the one reported: a push answered 413 followed by a pull answered
        // 500 gives 413.
        outcome.refusedStatus = pushed.refusedStatus ? pushed.refusedStatus : pull.status;
    } else {
        outcome = applyReply(pull.body);
        // Only fullMerge hands the decoded reply to its caller.
        outcome.reply.reset();
        outcome.refusedStatus = pushed.refusedStatus;
        if (outcome.failed())
            outcome.error.prepend(u"pull: "_s);
    }
    outcome.heldBack = outgoing.heldBack;
    co_return finish(outcome);
}

// Sends the batches in order and stops at the first one that gets no answer. A refused batch does
// not stop the rest: its status is kept if it is the first, and its keys go into m_unsent, from
// where applyReply stores them for the next run. The list is taken by value so that it lives in
// the coroutine frame across every co_await.
QCoro::Task<SyncService::PushResult> SyncService::pushBatches(QList<QJsonArray> batches)
{
    PushResult result;
    for (const QJsonArray &batch : std::as_const(batches)) {
        const HttpResponse push = co_await send(QUrl(m_baseUrl + kPushPath), entriesBody(batch));
        if (!push.error.isEmpty()) {
            result.error = describe(push);
            co_return result;
        }
        if (push.status == 200)
            continue;
        // Refused: these changes are still to be sent, and nothing pulled may replace them.
        qCWarning(lcSync) << "Push answered" << push.status << "for" << batch.size() << "entries";
        if (!result.refusedStatus)
            result.refusedStatus = push.status;
        for (const QJsonValue &entry : batch)
            m_unsent.insert(entry[u"key"_s].toString());
    }
    co_return result;
}

// Sends at most two requests per call. The headers are built inside the loop, so the second
// attempt carries the new token.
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
        // Without a new token the same request would only be refused again, so the 401 goes back
        // to the caller.
        if (!token || *token == m_token)
            co_return response;
        qCDebug(lcSync) << "Logged in again after a refused request";
        m_token = *token;
    }
}

SyncService::Outgoing SyncService::collectOutgoing()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    // Taken before the entries are read, so an edit made while requests are under way gets a later
    // time and is recognised as newer than what was sent.
    m_collectedAt = nowMs();
    // The size of a body without entries, device id included. Each batch starts from it: with an
    // envelope of 60 bytes, entries of 100 and 200 bytes give 60 + 100 = 160, then 160 + 1 + 200 =
    // 361, the 1 being the comma between them.
    const qint64 envelope = entriesBody(QJsonArray()).size();
    Outgoing outgoing{{QJsonArray()}, {}};
    qint64 batchBytes = envelope;
    for (const QString &key : changedKeys(preferences, sentState(preferences, m_baseUrl, m_collectedAt))) {
        // The reading record goes as its stored text, like any other text value.
        const QJsonObject entry{{u"key"_s, key},
                                {u"value"_s, QJsonValue::fromVariant(preferences.value(key))},
                                {u"updated_at"_s, changeStamp(preferences.changedAt(key))}};
        const qint64 size = compactSize(entry);
        // An entry that does not fit beside the bare envelope would fit in no batch. Dropping it
        // here also ensures that the first, empty batch can take any entry that gets further.
        if (envelope + size > kMaxRequestBytes) {
            qCWarning(lcSync).noquote() << "Not sending" << key << "- its" << size
                                        << "bytes fit in no request of at most" << kMaxRequestBytes;
            outgoing.heldBack.append(key);
            m_unsent.insert(key);
            continue;
        }
        QJsonArray &batch = outgoing.batches.last();
        const qint64 separator = batch.isEmpty() ? 0 : 1;
        // Either limit closes the batch, and the entry then opens the next one, without a comma to
        // count. Entries are never split or reordered.
        if (batch.size() == kMaxEntriesPerRequest || batchBytes + separator + size > kMaxRequestBytes) {
            outgoing.batches.append(QJsonArray{entry});
            batchBytes = envelope + size;
        } else {
            batch.append(entry);
            batchBytes += separator + size;
        }
    }
    return outgoing;
}

QByteArray SyncService::entriesBody(const QJsonArray &entries) const
{
    return QJsonDocument(QJsonObject{{u"device_id"_s, m_firstSyncStamp}, {u"entries"_s, entries}})
        .toJson(QJsonDocument::Compact);
}

QString SyncService::pullUrl() const
{
    QString url = m_baseUrl + kPullPath;
    // Without a stored server time the query is left out, so the request sets no lower bound.
    if (!m_lastSyncTime.isEmpty())
        url += QStringLiteral("?since=") + uriComponent(m_lastSyncTime);
    return url;
}

std::optional<QVariant> SyncService::receivedValue(const QString &key, const QVariant &value,
                                                   const QVariant &current, QString *refusal) const
{
    // A null leaves the key as it was, as it always did.
    if (value.isNull())
        return std::nullopt;
    if (!PreferencesStore::isStorable(value)) {
        *refusal = u"not a text, number or boolean"_s;
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QString && value.toString().size() > kMaxValueBytes) {
        *refusal = QStringLiteral("%1 characters").arg(value.toString().size());
        return std::nullopt;
    }
    // Done before the comparison below because it may change the type: a text size received as the
    // integer 1 becomes 1.0 and then equals a stored 1.0.
    const std::optional<QVariant> fitting = SyncedValues::accepted(key, value, refusal);
    if (!fitting)
        return std::nullopt;
    if (key == PreferenceKeys::readMap.name) {
        // Mark by mark: a mark made here meanwhile, or one the server has not seen yet, stays.
        const ReadingRecord ours = ReadingRecords::decode(current);
        const ReadingRecord merged = ReadingRecords::merged(ours, ReadingRecords::plausibleMarks(fitting->toString()));
        // Nothing is written when the merge adds nothing, unless no record is stored yet. The
        // change-time test further down is not needed for this key, as merging does not replace
        // the local record.
        return merged == ours && current.isValid() ? std::nullopt : std::optional<QVariant>(ReadingRecords::encode(merged));
    }
    if (sameTyped(*fitting, current))
        return std::nullopt;
    // Changed here and not sent (after the entries were read, or kept back): that change
    // wins, and travels next time.
    const qint64 changedHere = Platform::current().preferences().changedAt(key);
    if (changedHere > m_collectedAt || (changedHere > 0 && m_unsent.contains(key)))
        return std::nullopt;
    return fitting;
}

// Works in three stages: check the form of the whole reply, gather the accepted values in
// `changes`, then write them together with the sync bookkeeping. The members and the stored state
// move on only after that write succeeds.
SyncOutcome SyncService::applyReply(const QByteArray &body)
{
    const auto badReply = [](const QString &error) {
        qCWarning(lcSync).noquote() << "Sync reply refused, nothing of it stored:" << error;
        return SyncOutcome::stopped(Failure::BadReply, error);
    };
    if (body.size() > kMaxReplyBytes)
        return badReply(QStringLiteral("reply of %1 bytes is over the limit of %2").arg(body.size()).arg(kMaxReplyBytes));
    QString parseError;
    const std::optional<QVariant> document = TypedJson::parse(body, &parseError);
    if (!document)
        return badReply(QStringLiteral("reply is not JSON: ") + parseError);
    if (document->typeId() != QMetaType::QVariantMap)
        return badReply(QStringLiteral("reply is not a JSON object"));
    const QVariantMap reply = document->toMap();
    const QVariant entries = reply.value(u"entries"_s);
    if (entries.typeId() != QMetaType::QVariantList)
        return badReply(QStringLiteral("\"entries\" is missing or not an array"));
    const QVariant serverTime = reply.value(u"server_time"_s);
    if (serverTime.typeId() != QMetaType::QString)
        return badReply(QStringLiteral("\"server_time\" is missing or not text"));
    const QVariantList items = entries.toList();
    // The whole reply is checked before any of it is stored: all of it or none.
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An entry that is not an object turns into an empty map, so it fails this test as well.
        if (items.at(i).toMap().value(u"key"_s).typeId() != QMetaType::QString)
            return badReply(QStringLiteral("entry %1 has no text \"key\"").arg(i));
    }

    PreferencesStore &preferences = Platform::current().preferences();
    if (items.size() > kMaxReceivedEntries)
        qCWarning(lcSync) << "The reply holds" << items.size() << "entries; only the first" << kMaxReceivedEntries
                          << "are taken";
    // Everything the reply changes goes into one write. A merged reading record keeps
    // its change time here, so a mark not yet sent is still sent.
    PreferenceValues changes;
    int refused = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), kMaxReceivedEntries); ++i) {
        const QVariantMap item = items.at(i).toMap();
        const QString key = item.value(u"key"_s).toString();
        // The server speaks only for the user's synced data, never for the
        // program's own settings or identity.
        if (!isSynced(key)) {
            qCDebug(lcSync).noquote() << "Ignoring received key" << key;
            continue;
        }
        // If a key comes twice in one reply, the second entry is judged against the first one's
        // result. Two reading records are thus merged in turn instead of the later one undoing the
        // earlier.
        const QVariant current = changes.contains(key) ? changes.value(key).value : preferences.value(key);
        QString refusal;
        // No value and no refusal text means there is simply nothing to store, and passes
        // silently. The counter rises for each refusal, also beyond the logging limit: 25 refusals
        // give 10 single lines and then the total.
        if (const auto value = receivedValue(key, item.value(u"value"_s), current, &refusal))
            changes.insert(key, {*value, key == PreferenceKeys::readMap.name ? preferences.changedAt(key) : 0});
        else if (!refusal.isEmpty() && ++refused <= kLoggedRefusals)
            qCWarning(lcSync).noquote() << "Dropping received" << key << "-" << refusal;
    }
    if (refused > kLoggedRefusals)
        qCWarning(lcSync) << "Dropped" << refused << "received values in all";
    // These entries share one write with the received values. Were the server time stored without
    // them, the next pull would ask only for later changes and miss them.
    changes.insert(PreferenceKeys::lastSyncTime.name, {serverTime.toString(), 0});
    // A change made in the same millisecond as the collection is sent again, not lost.
    changes.insert(PreferenceKeys::syncSentUntil.name, {m_collectedAt - 1, 0});
    changes.insert(PreferenceKeys::syncSentServer.name, {m_baseUrl, 0});
    changes.insert(PreferenceKeys::syncUnsentKeys.name, {keyList(m_unsent), 0});
    if (m_unsent.isEmpty())
        changes.insert(PreferenceKeys::syncLastSuccess.name, {nowMs(), 0});
    // On failure the previous sent state still holds, so the next run sends the same changes and
    // asks from the same server time again.
    if (!preferences.setEntries(changes)) {
        qCWarning(lcSync) << "The received entries could not be stored";
        return SyncOutcome::stopped(Failure::CannotStore, QStringLiteral("cannot store the received entries"));
    }
    m_lastSyncTime = serverTime.toString();
    SyncOutcome outcome;
    outcome.reply = QJsonObject::fromVariantMap(reply);
    return outcome;
}
