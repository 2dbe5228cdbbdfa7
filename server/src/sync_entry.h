#pragma once

#include "protocol/synced_keys.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// One synced preference of an account, as the server keeps it.
struct SyncEntry
{
    QString key;
    QJsonValue value;
    qint64 updatedAtMs = 0; // the device's "updated_at", read as UTC

    bool operator==(const SyncEntry &) const = default;
};

namespace SyncEntries {

inline const QString readMapKey = SyncedKeys::readMap;

// What the account holds after an incoming entry met the stored one: the reading record
// merges section by section, every other key takes the value with the later "updated_at".
// Both were taken in by the read-map rule; a record kept by an older server, which took
// marks of any date, keeps them.
SyncEntry merged(const std::optional<SyncEntry> &stored, const SyncEntry &incoming);

// Values are stored as their JSON text.
QString valueText(const QJsonValue &value);
QJsonValue valueFromText(const QString &text);

} // namespace SyncEntries
