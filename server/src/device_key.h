#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The secret that device identities are hashed with before they are stored. A device
// identity alone logs a device in, so the database keeps only this keyed hash: whoever
// reads the database learns no identity, nor can they test guesses without the key.
class DeviceKey
{
public:
    // A key for this process only (tests, throwaway databases).
    static DeviceKey random();
    // The key kept in the file; on first use a new one is made there, readable by the owner only.
    static std::optional<DeviceKey> loadOrCreate(const QString &path, QString *error);

    QString hash(const QString &deviceId) const;
    // Tells keys apart without revealing them.
    QString fingerprint() const;

private:
    explicit DeviceKey(QByteArray secret) : m_secret(std::move(secret)) {}

    QByteArray m_secret;
};
