#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// A device's change time as a sync entry's "updated_at": UTC written without a zone
// designator ("2026-03-04T09:30:15.042"), so that the server orders the changes of
// devices in any zone alike.
namespace WireTime {

QString write(qint64 msSinceEpoch);
// Also takes up to nine fraction digits (beyond milliseconds they are cut) and a
// trailing "Z"; none for anything else, an impossible date or time included.
std::optional<qint64> read(const QJsonValue &value);

} // namespace WireTime
