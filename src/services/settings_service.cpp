/*
 * Reads and writes a few settings in two places: the address and text scale go directly to the
 * preferences, while the dark mode is awaited from the secure store. Results keep "nothing stored"
 * apart from a stored value, so the caller can choose its own default.
 */
#include "services/settings_service.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

namespace {

// Only the exact stored text "true" means dark.
std::optional<bool> darkFromText(const std::optional<QString> &stored)
{
    // Kept apart from false: no answer is not a choice of the light look.
    if (!stored)
        return std::nullopt;
    return *stored == QLatin1StringView("true");
}

} // namespace

QString SettingsService::serverAddress()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    const auto &key = PreferenceKeys::apiBaseUrl;
    // Only an absent key gets the default; a stored empty text is found below and returned as it
    // is.
    if (!preferences.contains(key.name))
        return key.fallback;
    // Anything but text is no address: stay offline rather than guess one.
    return key.find(preferences).value_or(QString());
}

bool SettingsService::setServerAddress(const QString &address)
{
    // An address of spaces alone trims to empty text and so means offline.
    return PreferenceKeys::apiBaseUrl.write(Platform::current().preferences(), address.trimmed());
}

QCoro::Task<std::optional<bool>> SettingsService::darkMode(std::chrono::milliseconds limit)
{
    co_return darkFromText(co_await Platform::current().secureStore().read(SecretKeys::darkMode.name, limit));
}

QCoro::Task<std::optional<bool>> SettingsService::darkMode()
{
    co_return darkFromText(co_await Platform::current().secureStore().read(SecretKeys::darkMode.name));
}

QCoro::Task<bool> SettingsService::setDarkMode(bool dark)
{
    // Named locals, not temporaries in the awaited call: GCC 12 mishandles those across a suspension.
    const QString key = SecretKeys::darkMode.name;
    const QString value = dark ? QStringLiteral("true") : QStringLiteral("false");
    const bool written = co_await Platform::current().secureStore().write(key, value);
    co_return written;
}

std::optional<double> SettingsService::textScale()
{
    // Uses find() rather than the key's default, so an unset scale is not mistaken for a stored
    // 1.0.
    return PreferenceKeys::textScale.find(Platform::current().preferences());
}

bool SettingsService::setTextScale(double factor)
{
    return PreferenceKeys::textScale.write(Platform::current().preferences(), factor);
}

bool SettingsService::secretsAnswering()
{
    return Platform::current().secureStore().isAnswering();
}
