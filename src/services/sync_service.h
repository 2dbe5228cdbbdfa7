#pragma once

#include "protocol/sync_messages.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <optional>

struct HttpResponse;

// How a sync operation ended.
struct SyncOutcome
{
    enum class Failure {
        None,
        Unreachable, // no answer: nothing further was sent
        BadReply,    // a reply that could not be read whole: none of it was stored
        CannotStore, // the reply could not be stored on this device
    };

    Failure failure = Failure::None;
    QString error;                    // for the log: what ended the operation
    std::optional<QJsonObject> reply; // fullMerge: the decoded merge reply, when one was taken
    int refusedStatus = 0;            // the first request answered other than 200
    QStringList heldBack;             // synced keys too large for any request: not sent

    bool failed() const { return failure != Failure::None; }
    // Every local change reached the server and its answer was stored.
    bool complete() const { return !failed() && refusedStatus == 0 && heldBack.isEmpty(); }
    static SyncOutcome stopped(Failure failure, QString error);
};

// Copies the synced preference entries (the reading record among them) between
// this device and the server. Only what changed here since everything last reached
// this server is sent, each entry with the time it changed (UTC), so the server
// keeps the later change whichever device syncs last; reading records are merged
// mark by mark on both sides. One object for the run: init, then fullMerge, then
// sync. A reply is stored whole or not at all.
class SyncService
{
public:
    // Generous, but a server that accepts and never answers must not hold a request for the run.
    static constexpr std::chrono::milliseconds kRequestLimit{30000};
    // The server takes at most this many entries in one push or merge...
    static constexpr int kMaxEntriesPerRequest = SyncLimits::kMaxEntries;
    // ...and a body of at most 1 MiB by default: each request stays well under it. An
    // entry that cannot fit alone is kept back and named in the outcome.
    static constexpr qint64 kMaxRequestBytes = 768 * 1024;
    // What one pull or merge reply may bring in: more is left out and logged.
    static constexpr int kMaxReceivedEntries = 50000;
    static constexpr qint64 kMaxReplyBytes = 16LL * 1024 * 1024;
    static constexpr qint64 kMaxValueBytes = 1024 * 1024;
    static SyncService &instance();

    // Loads the server address, token, first-sync stamp (made from the clock when
    // absent; the server knows this installation by it) and the last server time.
    QCoro::Task<> init();
    // init, then a login when an address is stored but no token is held yet (the first
    // start, the first after a log-out): true when a sync will send requests.
    QCoro::Task<bool> prepare();
    // Sends the local changes and stores what the server returns. No request (and
    // no reply) without an address or a token; a reply other than 200 changes nothing.
    QCoro::Task<SyncOutcome> fullMerge();
    // Pushes the local changes when there are any, then pulls what changed since
    // the last server time and stores it.
    QCoro::Task<SyncOutcome> sync();

    // Only keys under the synced prefixes travel, in either direction (SyncedKeys).
    static bool isSynced(const QString &key);
    // When a sync last fully succeeded, in milliseconds since the epoch (not synced itself).
    static std::optional<qint64> lastSuccess();
    // Synced keys changed on this device that have not reached the stored server yet.
    static int unsyncedCount();
    // How the last merge or sync of this run ended; nullopt before the first.
    const std::optional<SyncOutcome> &lastOutcome() const { return m_lastOutcome; }
    // After a log-out: the last outcome belonged to the account that is gone.
    void forgetLastOutcome() { m_lastOutcome.reset(); }
    // After init: a server address and a token are there, so a sync sends requests.
    bool isReady() const { return !m_baseUrl.isEmpty() && !m_token.isEmpty(); }

private:
    SyncService() = default;

    // The local changes in requests that fit the server, and the keys that fit none.
    struct Outgoing
    {
        QList<QList<SentEntry>> batches; // at least one, perhaps empty
        QStringList heldBack;
    };
    struct PushResult
    {
        std::optional<QString> error; // no answer: the operation ends
        int refusedStatus = 0;
    };

    void begin();
    Outgoing collectOutgoing();
    QByteArray entriesBody(const QList<SentEntry> &entries) const;
    QString pullUrl() const;
    QCoro::Task<PushResult> pushBatches(QList<QList<SentEntry>> batches);
    // A request under the token; a 401 logs in again once per operation and retries.
    QCoro::Task<HttpResponse> send(QUrl url, std::optional<QByteArray> body);
    // Checks the whole reply, then stores all of it in one write, with what of this
    // operation's changes reached the server, and the success time when all of them did.
    SyncOutcome applyReply(const QByteArray &body);
    // What a received entry stores over `current`: nothing when the value is refused (the
    // reason in `refusal`), the same, or changed here and not yet sent.
    std::optional<QVariant> receivedValue(const QString &key, const QVariant &value, const QVariant &current,
                                          QString *refusal) const;
    SyncOutcome finish(SyncOutcome outcome);

    QString m_baseUrl;
    QString m_token;
    QString m_firstSyncStamp; // SyncRequest::firstSyncStamp
    QString m_lastSyncTime;
    qint64 m_collectedAt = 0;  // when this operation read the entries it sent
    QSet<QString> m_unsent;    // collected this operation, but not taken by the server
    bool m_loggedInAgain = false;
    std::optional<SyncOutcome> m_lastOutcome;
};
