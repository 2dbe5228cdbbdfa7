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
// These two end in their dot: the local "prayer_list" starts with the same word.
inline constexpr QLatin1StringView answer{"answer."};     // "answer." + section key
inline constexpr QLatin1StringView prayer{"prayer."};     // "prayer." + a prayer's id

// The one list of synced prefixes.
inline constexpr std::array prefixes{readMap, bookmark, settings, journal, answer, prayer};

bool isSynced(QStringView key);

} // namespace SyncedKeys
