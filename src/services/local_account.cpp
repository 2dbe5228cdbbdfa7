#include "services/local_account.h"

#include "platform/platform.h"

namespace LocalAccount {

QCoro::Task<bool> clear()
{
    Platform &platform = Platform::current();
    const bool cleared = platform.preferences().clear();
    const bool removed = co_await platform.secureStore().remove(QStringLiteral("auth_token"));
    co_return cleared && removed;
}

} // namespace LocalAccount
