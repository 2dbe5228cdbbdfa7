/*
 * Tests a key against the shared prefix list; an empty key matches none.
 */
#include "protocol/synced_keys.h"

#include <algorithm>

namespace SyncedKeys {

bool isSynced(QStringView key)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [key](QLatin1StringView prefix) { return key.startsWith(prefix); });
}

} // namespace SyncedKeys
