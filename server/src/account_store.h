#pragma once

#include "clock.h"

#include <QList>
#include <QString>

#include <optional>

class Database;

// Who sent a request: the device behind a token and the account it belongs to.
struct Identity
{
    qint64 accountId = 0;
    QString deviceId; // as stored: the keyed hash of the identity the device sent
};

struct DeviceRecord
{
    QString deviceId; // the keyed hash
    qint64 accountId = 0;
    qint64 lastLoginMs = 0;
};

struct Login
{
    QString token;
    qint64 expiresAtMs = 0;
};

// Accounts, their devices and login tokens.
class AccountStore
{
public:
    AccountStore(Database &db, Clock clock);

    // The first login of a device creates its account; every login issues a fresh token.
    // Earlier tokens stay valid until they expire: two logins of one device may overlap.
    Login login(const QString &clearDeviceId);

    // None for an unknown or expired token.
    std::optional<Identity> authenticate(const QString &token);

    // The devices that logged in last, newest first: how an administrator finds a reader's
    // devices (by the hash prefix the request log shows) before linking them.
    QList<DeviceRecord> recentDevices(int limit);

private:
    qint64 accountOf(const QString &deviceId, qint64 now);

    Database &m_db;
    Clock m_clock;
};
