#include "services/user_service.h"

#include "platform/platform.h"

QCoro::Task<bool> UserService::incrementDevotionalDays()
{
    PreferencesStore &preferences = Platform::current().preferences();
    const QString key = QLatin1String(kDevotionalDaysKey);
    co_return preferences.setInteger(key, preferences.integer(key).value_or(0) + 1);
}
