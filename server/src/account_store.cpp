/*
 * Logs devices in and resolves tokens back to them. login hashes the identity it is given, finds
 * or creates the account through accountOf and stores a digest of the new token. authenticate
 * digests the presented token the same way and reads the account through the devices table, so a
 * device moved to another account keeps its tokens.
 */
#include "account_store.h"

#include "database.h"
#include "tokens.h"

AccountStore::AccountStore(Database &db, Clock clock) : m_db(db), m_clock(std::move(clock)) {}

Login AccountStore::login(const QString &clearDeviceId)
{
    const QString deviceId = m_db.deviceHash(clearDeviceId);
    return m_db.write([&] {
        const qint64 now = m_clock();
        // Runs first because it creates the row of a new device, which the update below needs to
        // find.
        accountOf(deviceId, now);
        m_db.exec(QStringLiteral("UPDATE devices SET last_login_at = ? WHERE device_id = ?"), {now, deviceId});
        m_db.exec(QStringLiteral("DELETE FROM tokens WHERE device_id = ? AND expires_at <= ?"), {deviceId, now});
        // The clear token goes back to the caller; the table gets its digest, so the token cannot
        // be read from there later.
        const Login login{Tokens::generate(), now + Tokens::lifetimeMs};
        m_db.exec(QStringLiteral("INSERT INTO tokens (token_hash, device_id, expires_at) VALUES (?, ?, ?)"),
                  {Tokens::digest(login.token), deviceId, login.expiresAtMs});
        return login;
    });
}

qint64 AccountStore::accountOf(const QString &deviceId, qint64 now)
{
    QSqlQuery found = m_db.exec(QStringLiteral("SELECT account_id FROM devices WHERE device_id = ?"), {deviceId});
    if (found.next())
        return found.value(0).toLongLong();
    // The account comes first because the device row needs its id. If the device insert then
    // affects no row, this account has no device, and the throw keeps its id from being returned.
    QSqlQuery created = m_db.exec(QStringLiteral("INSERT INTO accounts (created_at) VALUES (?) RETURNING id"), {now});
    created.next();
    const qint64 account = created.value(0).toLongLong();
    QSqlQuery inserted = m_db.exec(QStringLiteral("INSERT INTO devices (device_id, account_id, created_at, last_login_at)"
                                                  " VALUES (?, ?, ?, ?) ON CONFLICT (device_id) DO NOTHING"),
                                   {deviceId, account, now, now});
    if (inserted.numRowsAffected() == 0) // another first login of this device won: start over
        throw DatabaseError(QStringLiteral("concurrent first login"), QString(), true);
    return account;
}

std::optional<Identity> AccountStore::authenticate(const QString &token)
{
    if (token.isEmpty())
        return std::nullopt;
    // Expiry is strict here and inclusive in login's clean-up: a token with expires_at 5000 is
    // refused at 5000, the same moment from which login may delete it.
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT d.account_id, d.device_id FROM tokens t"
                                               " JOIN devices d ON d.device_id = t.device_id"
                                               " WHERE t.token_hash = ? AND t.expires_at > ?"),
                                {Tokens::digest(token), m_clock()});
    if (!query.next())
        return std::nullopt;
    return Identity{query.value(0).toLongLong(), query.value(1).toString()};
}

QList<DeviceRecord> AccountStore::recentDevices(int limit)
{
    QList<DeviceRecord> devices;
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT device_id, account_id, last_login_at FROM devices"
                                               " ORDER BY last_login_at DESC LIMIT ?"),
                                {limit});
    while (query.next())
        devices << DeviceRecord{query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong()};
    return devices;
}
