#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// What a removed entry of a synced list leaves under its key: {"removed": ms}. The sync
// settles each key by its later change, so the marker wins over an older copy another
// device still holds instead of being undone by it.
namespace RemovalMarker {

QString encode(qint64 removedAt);
// The time of a removal marker; nullopt for anything else.
std::optional<qint64> decode(const QVariant &stored);

} // namespace RemovalMarker
