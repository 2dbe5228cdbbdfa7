#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <array>

// Which preferences travel with the sync, in both directions: the keys that start
// with one of these prefixes (case-sensitive). Nothing else is sent or taken in.
namespace SyncedKeys {

inline constexpr QLatin1StringView readMap{"read_map"};   // the reading record (read_map.h)
inline constexpr QLatin1StringView bookmark{"bookmark"};  // "bookmark." + section key
inline constexpr QLatin1StringView settings{"settings"};  // the synced settings
inline constexpr QLatin1StringView journal{"journal"};    // "journal." + yyyy-MM-dd

// The one list of synced prefixes.
inline constexpr std::array prefixes{readMap, bookmark, settings, journal};

bool isSynced(QStringView key);

} // namespace SyncedKeys
