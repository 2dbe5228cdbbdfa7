/*
 * Clears the preferences, then the last sync outcome, then the token; a failed clear does not stop
 * the later steps, but it makes the result false.
 */
#include "services/local_account.h"

#include "platform/platform.h"
#include "services/storage_keys.h"
#include "services/sync_service.h"

namespace LocalAccount {

QCoro::Task<bool> clear()
{
    Platform &platform = Platform::current();
    const bool cleared = platform.preferences().clear();
    SyncService::instance().forgetLastOutcome();
    const bool removed = co_await platform.secureStore().remove(SecretKeys::authToken.name);
    co_return cleared && removed;
}

} // namespace LocalAccount
