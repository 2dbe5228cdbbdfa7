#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <optional>

struct HttpResponse;

// How a sync operation ended.
struct SyncOutcome
{
    QString error;                    // empty when the operation ran to its end
    std::optional<QJsonObject> reply; // fullMerge: the decoded merge reply, when one was taken
    int refusedStatus = 0;            // the status of a pull or merge answered other than 200

    bool failed() const { return !error.isEmpty(); }
};

// Copies the synced preference entries (the reading record among them) between
// this device and the server. Each entry goes with the time it last changed on
// this device, so the server keeps the later change whichever device syncs last;
// reading records are merged mark by mark on both sides. One object for the run:
// init, then fullMerge, then sync. Values stored before a failure stay stored.
class SyncService
{
public:
    // Generous, but a server that accepts and never answers must not hold a request for the run.
    static constexpr std::chrono::milliseconds kRequestLimit{30000};
    // The server takes at most this many entries in one push or merge.
    static constexpr int kMaxEntriesPerRequest = 1000;
    // What one pull or merge reply may bring in: more is left out and logged.
    static constexpr int kMaxReceivedEntries = 50000;
    static constexpr qint64 kMaxReplyBytes = 16LL * 1024 * 1024;
    static constexpr qint64 kMaxValueBytes = 1024 * 1024;
    // Only keys under these prefixes travel, in either direction.
    static const QStringList kSyncedPrefixes;

    static SyncService &instance();

    // Loads the server address, token, first-sync stamp (made from the clock when
    // absent; the server knows this installation by it) and the last server time.
    QCoro::Task<> init();
    // Sends every synced entry and stores what the server returns. No request (and
    // no reply) without an address or a token; a reply other than 200 changes nothing.
    QCoro::Task<SyncOutcome> fullMerge();
    // Pushes the synced entries when there are any, then pulls what changed since
    // the last server time and stores it.
    QCoro::Task<SyncOutcome> sync();

    static bool isSynced(const QString &key);
    // When the last sync ran to its end, in milliseconds since the epoch (not synced itself).
    static std::optional<qint64> lastSuccess();
    // After init: a server address and a token are there, so a sync sends requests.
    bool isReady() const { return !m_baseUrl.isEmpty() && !m_token.isEmpty(); }

private:
    SyncService() = default;

    QJsonArray collectEntries();
    QByteArray entriesBody(const QJsonArray &entries) const;
    QString pullUrl() const;
    // Pushes every batch of `entries` but the last, which is returned for the caller to send.
    QCoro::Task<std::optional<QString>> pushAllButLast(QList<QJsonArray> batches);
    // A request under the token; a 401 logs in again once per operation and retries.
    QCoro::Task<HttpResponse> send(QUrl url, std::optional<QByteArray> body);
    // Applies a pull or merge reply in one write; the error that stopped it, empty when all of it was applied.
    QString applyReply(const QByteArray &body, QJsonObject *decoded);
    // What a received entry stores over `current`: nothing when the value is refused, the
    // same, or changed here after the entries were sent.
    std::optional<QVariant> receivedValue(const QString &key, const QVariant &value, const QVariant &current) const;

    QString m_baseUrl;
    QString m_token;
    QString m_firstSyncStamp; // sent as the sync's "device_id"
    QString m_lastSyncTime;
    qint64 m_collectedAt = 0; // when this operation read the entries it sent
    bool m_loggedInAgain = false;
};
