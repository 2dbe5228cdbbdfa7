#include "services/user_service.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

QCoro::Task<bool> UserService::incrementDevotionalDays()
{
    PreferencesStore &preferences = Platform::current().preferences();
    const QString key = PreferenceKeys::devotionalDays;
    if (!preferences.setInteger(key, preferences.integer(key).value_or(0) + 1))
        co_return false;
    // The count is the reader's record: report it stored only once it is in the file.
    co_return co_await preferences.written();
}
