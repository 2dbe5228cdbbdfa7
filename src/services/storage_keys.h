#pragma once

#include <QLatin1StringView>

// Every key this program stores under, each spelled here and nowhere else.
// Readers' files already hold these names: renaming one loses what was stored.

// The preferences file (PreferencesStore): plain values, some of them synced.
namespace PreferenceKeys {

// Keys starting with these travel with the sync, in both directions.
inline constexpr QLatin1StringView readMap{"read_map"}; // the reading record (reading_record.h)
// Bookmarks, one key per section: "bookmark." + section key (bookmarks.h).
inline constexpr QLatin1StringView bookmarkPrefix{"bookmark"};
inline constexpr QLatin1StringView settingsPrefix{"settings"};
// Reflections, one key per day: "journal." + yyyy-MM-dd (reflections.h).
inline constexpr QLatin1StringView journalPrefix{"journal"};

inline constexpr QLatin1StringView textScale{"settings_text_scale"}; // real: reading text factor (synced)
// The reading preferences, each a text naming the option (reading_preferences.h); synced.
inline constexpr QLatin1StringView readingTypeface{"settings_reading_typeface"}; // hei, song, kai
inline constexpr QLatin1StringView readingWeight{"settings_reading_weight"};     // bold, regular
inline constexpr QLatin1StringView readingSpacing{"settings_reading_spacing"};   // tight, standard, wide
inline constexpr QLatin1StringView readingColumn{"settings_reading_column"};     // standard, narrow
inline constexpr QLatin1StringView readingCards{"settings_reading_cards"};       // collapsed, expanded, remembered
inline constexpr QLatin1StringView readingScripture{"settings_reading_scripture"}; // italic, upright

// The server address: text; "" means offline, absent means the build's default.
inline constexpr QLatin1StringView apiBaseUrl{"api_base_url"};
// A device id the reader set by hand, used instead of the secure store's.
inline constexpr QLatin1StringView deviceIdOverride{"device_id_override"};
// The millisecond time this installation first synced, sent to the server as
// the sync's device id. Not the secure store's device UUID, despite the name.
inline constexpr QLatin1StringView firstSyncStamp{"device_id"};
inline constexpr QLatin1StringView lastSyncTime{"last_sync_time"};  // text: the server's time of the last pull
inline constexpr QLatin1StringView syncLastSuccess{"sync_last_success"}; // integer: ms when a sync last fully succeeded
// Integer: local changes up to this ms (the device's clock) reached the server named by
// syncSentServer (text), but for the keys in syncUnsentKeys (JSON array text); later
// ones are still to be sent.
inline constexpr QLatin1StringView syncSentUntil{"sync_sent_until"};
inline constexpr QLatin1StringView syncSentServer{"sync_sent_server"};
inline constexpr QLatin1StringView syncUnsentKeys{"sync_unsent_keys"};

inline constexpr QLatin1StringView updateFrequency{"update_frequency"}; // immediate, daily, weekly, manual
inline constexpr QLatin1StringView updateLastCheck{"update_last_check_ts"}; // integer: ms of the last check
inline constexpr QLatin1StringView updateOnlyWifi{"update_only_wifi"};
inline constexpr QLatin1StringView updateAutoInstall{"update_auto_install"};

inline constexpr QLatin1StringView devotionalIndex{"devotional_ptr"}; // integer: the weekday entry shown
inline constexpr QLatin1StringView devotionalDate{"devotional_date"}; // the day it was advanced
inline constexpr QLatin1StringView sundayIndex{"devotional_sun_ptr"};
inline constexpr QLatin1StringView sundayDate{"devotional_sun_date"};
inline constexpr QLatin1StringView devotionalDays{"devotional_days"}; // integer: devotionals completed
// JSON array of the local dates (yyyy-MM-dd) on which the devotional was completed; not synced.
inline constexpr QLatin1StringView completedDays{"devotional_completed_days"};

inline constexpr QLatin1StringView prayerList{"prayer_list"}; // JSON array text (prayer_store.h)
inline constexpr QLatin1StringView searchRecent{"search_recent"}; // JSON array of recent queries
inline constexpr QLatin1StringView lastSection{"reading_last_section"}; // JSON object: the continue button's section
// JSON array of {"section": stage + "/" + section, "open": [card indexes]}, latest first (reading_places.h).
inline constexpr QLatin1StringView openCards{"reading_open_cards"};

inline constexpr QLatin1StringView windowGeometry{"window_geometry"}; // "x,y,width,height"
inline constexpr QLatin1StringView windowMaximized{"window_maximized"};

} // namespace PreferenceKeys

// The secure store (SecureStore): texts kept by the system's keychain.
namespace SecretKeys {

inline constexpr QLatin1StringView authToken{"auth_token"}; // the server's login token
inline constexpr QLatin1StringView deviceId{"device_id"};   // this device's UUID, made once
inline constexpr QLatin1StringView darkMode{"dark_mode"};   // "true" or "false"

} // namespace SecretKeys
