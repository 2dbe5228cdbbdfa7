#pragma once

class Database;
class DeviceKey;

// Keeps the devices table in keyed-hash form: at start, a database that still holds device
// identities in the clear has them all replaced by their hashes, in the running transaction.
namespace DeviceIdsAtRest {

// Throws DatabaseError when the database's devices were hashed with another key: logging
// them in would then silently start new, empty accounts.
void adopt(Database &db, const DeviceKey &key);

} // namespace DeviceIdsAtRest
