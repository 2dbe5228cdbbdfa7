#pragma once

#include "platform/preferences_store.h"

#include <QLatin1StringView>
#include <QMetaType>
#include <QString>
#include <optional>
#include <type_traits>

// Whether a stored value travels with the sync. The sync itself goes by the key's
// prefix (SyncService::isSynced); tst_storage_keys checks that both agree.
enum class Sync : bool { Local, Synced };

// One key of the preferences file: its name on disk, the type of its value (text,
// 64-bit integer, boolean or real), what a read gives when nothing of that type is
// stored, and whether it syncs. Declared once, in storage_keys.h.
template<typename T>
class PreferenceKey
{
    static constexpr bool kText = std::is_same_v<T, QString>;
    static_assert(kText || std::is_same_v<T, qint64> || std::is_same_v<T, bool> || std::is_same_v<T, double>,
                  "the preferences store keeps text, 64-bit integers, booleans and reals");

public:
    using Default = std::conditional_t<kText, QLatin1StringView, T>;

    constexpr PreferenceKey(const char *name, std::conditional_t<kText, const char *, T> fallback, Sync sync)
        : name(name)
        , fallback(fallback)
        , sync(sync)
    {
    }

    // The stored value; nullopt when none is stored or it has another type.
    std::optional<T> find(const PreferencesStore &store) const
    {
        if constexpr (kText) {
            return store.string(name);
        } else if constexpr (std::is_same_v<T, qint64>) {
            return store.integer(name);
        } else if constexpr (std::is_same_v<T, bool>) {
            return store.boolean(name);
        } else {
            // A real synced from another device may arrive as a whole number.
            const QVariant stored = store.value(name);
            const bool number = stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::LongLong;
            return number ? std::optional<double>(stored.toDouble()) : std::nullopt;
        }
    }

    // The stored value, or the default when none of this type is stored.
    T read(const PreferencesStore &store) const { return find(store).value_or(T(fallback)); }

    // False when the store refused the value; the write to the file follows.
    bool write(PreferencesStore &store, const T &value) const
    {
        if constexpr (kText)
            return store.setString(name, value);
        else if constexpr (std::is_same_v<T, qint64>)
            return store.setInteger(name, value);
        else if constexpr (std::is_same_v<T, bool>)
            return store.setBoolean(name, value);
        else
            return store.setReal(name, value);
    }

    bool remove(PreferencesStore &store) const { return store.remove(name); }

    QLatin1StringView name;
    Default fallback;
    Sync sync;
};

// One key of the secure store: a text kept by the system's keychain, never synced.
struct SecretKey
{
    constexpr explicit SecretKey(const char *name)
        : name(name)
    {
    }

    QLatin1StringView name;
};
