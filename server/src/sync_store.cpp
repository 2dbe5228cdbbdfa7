/*
 * Keeps each account's entries in the database and stamps every change of a value. All writes go
 * through apply, which locks the account, merges the incoming entries with the stored ones and
 * writes back only what differs. Pull reads the account's stamp and then the entries up to it, so
 * the stamp it returns can serve as the next "since" without skipping a change.
 */
#include "sync_store.h"

#include "database.h"
#include "protocol/read_map.h"

SyncStore::SyncStore(Database &db, Clock clock) : m_db(db), m_clock(std::move(clock)) {}

SyncState SyncStore::merge(qint64 accountId, const QList<SyncEntry> &incoming)
{
    // The write is finished before the read starts, so the answer includes these entries as
    // merged.
    apply(accountId, incoming);
    return pull(accountId, std::nullopt);
}

qint64 SyncStore::push(qint64 accountId, const QList<SyncEntry> &incoming)
{
    return apply(accountId, incoming);
}

SyncState SyncStore::pull(qint64 accountId, std::optional<qint64> since)
{
    // The stamp is read first: entries up to it are all committed, later ones wait for the next pull.
    QSqlQuery account = m_db.exec(QStringLiteral("SELECT change_stamp FROM accounts WHERE id = ?"), {accountId});
    if (!account.next())
        throw DatabaseError(QStringLiteral("account %1 no longer exists").arg(accountId), QString());
    SyncState state;
    state.serverTime = account.value(0).toLongLong();
    // Without since the lower bound is -1, so entries with stamp 0 are returned too.
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT key, value, updated_at FROM entries"
                                               " WHERE account_id = ? AND stamp > ? AND stamp <= ? ORDER BY key"),
                                {accountId, since.value_or(-1), state.serverTime});
    while (query.next())
        state.entries << SyncEntry{query.value(0).toString(), SyncEntries::valueFromText(query.value(1).toString()),
                                   query.value(2).toLongLong()};
    return state;
}

void SyncStore::recordRead(qint64 accountId, const QString &sectionKey)
{
    // One clock reading serves as both the section's mark and the entry's time.
    const qint64 now = m_clock();
    apply(accountId, {SyncEntry{SyncEntries::readMapKey, ReadMaps::encode({{sectionKey, now}}), now}});
}

qint64 SyncStore::apply(qint64 accountId, const QList<SyncEntry> &incoming)
{
    return m_db.write([&] {
        // The account row is taken first, so that the stamp and entries read next are not changed
        // by another writer before this one is done.
        const qint64 stamp = lockAccount(accountId);
        // With a stamp of 500, a clock at 480 gives 501 and a clock at 900 gives 900.
        const qint64 newStamp = nextStamp(stamp, m_clock());
        // Holds the stored entries and is updated in the loop, so a key that comes twice in one
        // request is merged the second time with the result of the first.
        QMap<QString, Stored> entries = stored(accountId);
        QMap<QString, Stored> changed;
        for (const SyncEntry &entry : incoming) {
            const auto it = entries.constFind(entry.key);
            const std::optional<SyncEntry> current = it == entries.cend() ? std::nullopt : std::optional(it->entry);
            const SyncEntry next = SyncEntries::merged(current, entry);
            if (current == next)
                continue;
            // A new "updated_at" alone is kept but does not make pulls send the value again.
            const bool valueChanged = !current || current->value != next.value;
            // The old stamp is read only if the key was found, since a new key always counts as a
            // changed value.
            entries[entry.key] = changed[entry.key] = {next, valueChanged ? newStamp : it->stamp};
        }
        bool anyValueChanged = false;
        for (const Stored &item : std::as_const(changed)) {
            // newStamp is past the account's last stamp, so an entry carrying it had its value
            // changed in this call.
            anyValueChanged = anyValueChanged || item.stamp == newStamp;
            m_db.exec(QStringLiteral("INSERT INTO entries (account_id, key, value, updated_at, stamp) VALUES (?, ?, ?, ?, ?)"
                                     " ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value,"
                                     " updated_at = excluded.updated_at, stamp = excluded.stamp"),
                      {accountId, item.entry.key, SyncEntries::valueText(item.entry.value), item.entry.updatedAtMs,
                       item.stamp});
        }
        // The account's stamp stays put when only times moved, or nothing did; a push then answers
        // with the old server time.
        if (!anyValueChanged)
            return stamp;
        m_db.exec(QStringLiteral("UPDATE accounts SET change_stamp = ? WHERE id = ?"), {newStamp, accountId});
        return newStamp;
    });
}

qint64 SyncStore::lockAccount(qint64 accountId)
{
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT change_stamp FROM accounts WHERE id = ?") + m_db.forUpdate(),
                                {accountId});
    if (!query.next())
        throw DatabaseError(QStringLiteral("account %1 no longer exists").arg(accountId), QString());
    return query.value(0).toLongLong();
}

QMap<QString, SyncStore::Stored> SyncStore::stored(qint64 accountId)
{
    QMap<QString, Stored> entries;
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT key, value, updated_at, stamp FROM entries WHERE account_id = ?"),
                                {accountId});
    while (query.next()) {
        const QString key = query.value(0).toString();
        entries.insert(key, {SyncEntry{key, SyncEntries::valueFromText(query.value(1).toString()),
                                       query.value(2).toLongLong()},
                             query.value(3).toLongLong()});
    }
    return entries;
}
