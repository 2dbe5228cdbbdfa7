#pragma once

#include "platform/http.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// How a sync operation ended.
struct SyncOutcome
{
    QString error;                    // empty when the operation ran to its end
    std::optional<QJsonObject> reply; // fullMerge: the decoded merge reply, when one was taken

    bool failed() const { return !error.isEmpty(); }
};

// Copies the synced preference entries (the reading record among them) between
// this device and the server; the server decides what each device ends up with.
// One object for the run: init, then fullMerge, then sync. Values stored before
// a failure stay stored.
class SyncService
{
public:
    // Generous, but a server that accepts and never answers must not hold a request for the run.
    static constexpr std::chrono::milliseconds kRequestLimit{30000};
    // Only keys under these prefixes travel, in either direction.
    static const QStringList kSyncedPrefixes;

    static SyncService &instance();

    // Loads the server address, token, sync device id (made from the clock when
    // absent) and the last server time.
    QCoro::Task<> init();
    // Sends every synced entry and stores what the server returns. No request (and
    // no reply) without an address or a token; a reply other than 200 changes nothing.
    QCoro::Task<SyncOutcome> fullMerge();
    // Pushes the synced entries when there are any, then pulls what changed since
    // the last server time and stores it.
    QCoro::Task<SyncOutcome> sync();

    static bool isSynced(const QString &key);

private:
    SyncService() = default;

    bool canSync() const { return !m_baseUrl.isEmpty() && !m_token.isEmpty(); }
    QJsonArray collectEntries() const;
    QByteArray entriesBody(const QJsonArray &entries) const;
    HttpHeaders headers(bool jsonBody) const;
    QString pullUrl() const;
    // Applies a pull or merge reply; the error that stopped it, empty when all of it was applied.
    QString applyReply(const QByteArray &body, QJsonObject *decoded);

    QString m_baseUrl;
    QString m_token;
    QString m_deviceId;
    QString m_lastSyncTime;
};
