/*
 * Merges the accounts behind several devices into the one with the lowest id. link checks the
 * input and does the rest inside one m_db.write call: accountsOf turns the device names into a
 * sorted list of distinct account ids, then join moves entries and devices to the first of them
 * and deletes the others. An unknown device throws before join has changed a row.
 */
#include "account_linker.h"

#include "database.h"
#include "sync_entry.h"
#include "sync_store.h"

#include <QMap>

#include <algorithm>

AccountLinker::AccountLinker(Database &db, Clock clock) : m_db(db), m_clock(std::move(clock)) {}

qint64 AccountLinker::link(const QStringList &deviceIds)
{
    if (deviceIds.size() < 2)
        throw LinkError("name at least two device identities to link");
    return m_db.write([&] {
        const QList<qint64> accounts = accountsOf(deviceIds);
        // Devices that already share an account leave a single id here, so linking them again
        // changes nothing and returns that account.
        if (accounts.size() > 1)
            join(accounts.first(), accounts);
        return accounts.first();
    });
}

QList<qint64> AccountLinker::accountsOf(const QStringList &deviceIds)
{
    QList<qint64> accounts;
    QStringList unknown;
    for (const QString &deviceId : deviceIds) {
        // A device is named by its identity or by the hash that the devices command lists.
        QSqlQuery query = m_db.exec(QStringLiteral("SELECT account_id FROM devices WHERE device_id IN (?, ?)"),
                                    {m_db.deviceHash(deviceId), deviceId});
        if (query.next())
            accounts << query.value(0).toLongLong();
        else
            unknown << deviceId;
    }
    if (!unknown.isEmpty())
        throw LinkError((QStringLiteral("these devices have never logged in: ") + unknown.join(QStringLiteral(", ")))
                            .toStdString());
    // Sorting puts the lowest id first, which link takes as the target, and makes equal ids
    // adjacent for unique: 7, 3, 7 becomes 3, 7. join also visits the accounts in this order, so
    // two overlapping joins ask for their row locks in the same sequence.
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    return accounts;
}

void AccountLinker::join(qint64 target, const QList<qint64> &accounts)
{
    qint64 stamp = 0;
    QMap<QString, SyncEntry> merged;
    for (qint64 account : accounts) {
        QSqlQuery lock = m_db.exec(QStringLiteral("SELECT change_stamp FROM accounts WHERE id = ?") + m_db.forUpdate(),
                                   {account});
        if (lock.next())
            stamp = std::max(stamp, lock.value(0).toLongLong());
        QSqlQuery query = m_db.exec(QStringLiteral("SELECT key, value, updated_at FROM entries WHERE account_id = ?"),
                                    {account});
        while (query.next()) {
            const SyncEntry entry{query.value(0).toString(), SyncEntries::valueFromText(query.value(1).toString()),
                                  query.value(2).toLongLong()};
            // The first account to hold a key merges against nullopt, later ones against the
            // result so far.
            const auto it = merged.constFind(entry.key);
            merged[entry.key] = SyncEntries::merged(it == merged.cend() ? std::nullopt : std::optional(*it), entry);
        }
        // The target's own entries go too, because the merged set is inserted afresh under it
        // below.
        m_db.exec(QStringLiteral("DELETE FROM entries WHERE account_id = ?"), {account});
    }
    // Past every joined account's stamp, so each device's next pull brings the joined record.
    const qint64 newStamp = SyncStore::nextStamp(stamp, m_clock());
    for (const SyncEntry &entry : std::as_const(merged))
        m_db.exec(QStringLiteral("INSERT INTO entries (account_id, key, value, updated_at, stamp) VALUES (?, ?, ?, ?, ?)"),
                  {target, entry.key, SyncEntries::valueText(entry.value), entry.updatedAtMs, newStamp});
    for (qint64 account : accounts) {
        if (account == target)
            continue;
        // Devices move before the account row goes, so none is left pointing at a deleted account.
        m_db.exec(QStringLiteral("UPDATE devices SET account_id = ? WHERE account_id = ?"), {target, account});
        m_db.exec(QStringLiteral("DELETE FROM accounts WHERE id = ?"), {account});
    }
    m_db.exec(QStringLiteral("UPDATE accounts SET change_stamp = ? WHERE id = ?"), {newStamp, target});
}
