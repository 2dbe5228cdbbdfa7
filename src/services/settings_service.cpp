#include "services/settings_service.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

namespace {

// Only the exact stored text "true" means dark.
std::optional<bool> darkFromText(const std::optional<QString> &stored)
{
    if (!stored)
        return std::nullopt;
    return *stored == QLatin1StringView("true");
}

} // namespace

QString SettingsService::serverAddress()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    if (!preferences.contains(PreferenceKeys::apiBaseUrl))
        return QStringLiteral(SOLVANE_DEFAULT_API_BASE);
    // Anything but text is no address: stay offline rather than guess one.
    return preferences.string(PreferenceKeys::apiBaseUrl).value_or(QString());
}

bool SettingsService::setServerAddress(const QString &address)
{
    return Platform::current().preferences().setString(PreferenceKeys::apiBaseUrl, address.trimmed());
}

QCoro::Task<std::optional<bool>> SettingsService::darkMode(std::chrono::milliseconds limit)
{
    co_return darkFromText(co_await Platform::current().secureStore().read(SecretKeys::darkMode, limit));
}

QCoro::Task<std::optional<bool>> SettingsService::darkMode()
{
    co_return darkFromText(co_await Platform::current().secureStore().read(SecretKeys::darkMode));
}

QCoro::Task<bool> SettingsService::setDarkMode(bool dark)
{
    // Named locals, not temporaries in the awaited call: GCC 12 mishandles those across a suspension.
    const QString key = SecretKeys::darkMode;
    const QString value = dark ? QStringLiteral("true") : QStringLiteral("false");
    const bool written = co_await Platform::current().secureStore().write(key, value);
    co_return written;
}

std::optional<double> SettingsService::textScale()
{
    bool ok = false;
    const double factor = Platform::current().preferences().value(PreferenceKeys::textScale).toDouble(&ok);
    return ok ? std::optional<double>(factor) : std::nullopt;
}

bool SettingsService::setTextScale(double factor)
{
    return Platform::current().preferences().setReal(PreferenceKeys::textScale, factor);
}

bool SettingsService::secretsAnswering()
{
    return Platform::current().secureStore().isAnswering();
}
