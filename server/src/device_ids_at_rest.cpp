/*
 * Ties a database to one device key by storing the key's fingerprint in it. The first start with
 * no fingerprint hashes the existing device rows, and later starts compare fingerprints and stop
 * on a mismatch if devices exist. The caller must provide the transaction, since a half-finished
 * conversion would mix clear and hashed identities.
 */
#include "device_ids_at_rest.h"

#include "database.h"
#include "device_key.h"

namespace {

void hashClearRows(Database &db, const DeviceKey &key)
{
    // The row under its hash takes the tokens over before the clear row goes, so that the
    // foreign key holds at every statement.
    QSqlQuery rows = db.exec(QStringLiteral("SELECT device_id, account_id, created_at, last_login_at FROM devices"));
    // The rows are read out in full first, so that the inserts below cannot turn up in the SELECT
    // and be hashed twice.
    QList<QVariantList> devices;
    while (rows.next())
        devices << QVariantList{rows.value(0), rows.value(1), rows.value(2), rows.value(3)};
    for (const QVariantList &device : std::as_const(devices)) {
        const QString clear = device.at(0).toString();
        const QString hashed = key.hash(clear);
        db.exec(QStringLiteral("INSERT INTO devices (device_id, account_id, created_at, last_login_at) VALUES (?, ?, ?, ?)"),
                {hashed, device.at(1), device.at(2), device.at(3)});
        db.exec(QStringLiteral("UPDATE tokens SET device_id = ? WHERE device_id = ?"), {hashed, clear});
        db.exec(QStringLiteral("DELETE FROM devices WHERE device_id = ?"), {clear});
    }
}

} // namespace

namespace DeviceIdsAtRest {

void adopt(Database &db, const DeviceKey &key)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS device_key (fingerprint TEXT NOT NULL)"));
    QSqlQuery stored = db.exec(QStringLiteral("SELECT fingerprint FROM device_key"));
    if (stored.next()) {
        if (stored.value(0).toString() == key.fingerprint())
            return;
        // With no devices stored, nothing depends on the old key, so a different one may take its
        // place.
        if (db.exec(QStringLiteral("SELECT 1 FROM devices LIMIT 1")).next())
            throw DatabaseError(QStringLiteral("the device key does not match the one this database's devices were"
                                               " stored with; use the device-id.key file of the first server"),
                                QString());
    } else {
        // No fingerprint means that the identities are still in the clear.
        hashClearRows(db, key);
    }
    // Clearing the table first keeps it at a single row, the only one read above.
    db.exec(QStringLiteral("DELETE FROM device_key"));
    db.exec(QStringLiteral("INSERT INTO device_key (fingerprint) VALUES (?)"), {key.fingerprint()});
}

} // namespace DeviceIdsAtRest
