#pragma once

#include "clock.h"
#include "sync_entry.h"

#include <QList>
#include <QMap>

#include <optional>

class Database;

// What an account holds, with the server time to ask from next.
struct SyncState
{
    QList<SyncEntry> entries;
    qint64 serverTime = 0;
};

// The synced preferences of each account. "server_time" is the account's change stamp:
// it grows with every change of a value, never goes back, and a pull since a stamp
// returns exactly the entries changed after it.
class SyncStore
{
public:
    SyncStore(Database &db, Clock clock);

    // Takes the entries in and answers with everything the account holds.
    SyncState merge(qint64 accountId, const QList<SyncEntry> &incoming);
    // Takes the entries in; answers the new server time.
    qint64 push(qint64 accountId, const QList<SyncEntry> &incoming);
    // Everything changed after since; all of it without since.
    SyncState pull(qint64 accountId, std::optional<qint64> since);
    // A reading report: the section joins the account's reading record, marked now.
    void recordRead(qint64 accountId, const QString &sectionKey);

    // The next change stamp after current: the clock, but always past current.
    static qint64 nextStamp(qint64 current, qint64 now) { return std::max(current + 1, now); }

private:
    struct Stored
    {
        SyncEntry entry;
        qint64 stamp = 0;
    };
    QMap<QString, Stored> stored(qint64 accountId);
    qint64 apply(qint64 accountId, const QList<SyncEntry> &incoming);
    qint64 lockAccount(qint64 accountId);

    Database &m_db;
    Clock m_clock;
};
