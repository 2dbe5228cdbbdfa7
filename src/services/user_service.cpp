#include "services/user_service.h"

#include "platform/platform.h"
#include "services/completed_days.h"
#include "services/storage_keys.h"

QCoro::Task<bool> UserService::incrementDevotionalDays()
{
    Platform &platform = Platform::current();
    PreferencesStore &preferences = platform.preferences();
    const auto &key = PreferenceKeys::devotionalDays;
    const QDateTime now = platform.clock().now();
    // The press count and the day go in one write: neither is ever stored without the other.
    const QHash<QString, QVariant> values{
        {key.name, key.read(preferences) + 1},
        {CompletedDays::kKey, CompletedDays::withDay(preferences, now.toLocalTime().date())}};
    if (!preferences.setValues(values, now.toMSecsSinceEpoch()))
        co_return false;
    // The count is the reader's record: report it stored only once it is in the file.
    co_return co_await preferences.written();
}

qsizetype UserService::completedDays()
{
    return CompletedDays::count(Platform::current().preferences());
}
