#pragma once

#include "protocol/synced_keys.h"
#include "services/preference_key.h"

// Every key this program stores under, each declared here and nowhere else: its name
// on disk, its type, its default and whether it syncs. Read and write through the key
// (PreferenceKeys::updateOnlyWifi.read(store)). Readers' files already hold these
// names: renaming one loses what was stored. The layers test reads this table.

// The preferences file (PreferencesStore): plain values, some of them synced.
namespace PreferenceKeys {
using enum Sync;

// Keys starting with these travel with the sync, in both directions (with read_map);
// protocol/synced_keys.h holds the one list of synced prefixes.
// Bookmarks, one key per section: "bookmark." + section key (bookmarks.h).
inline constexpr QLatin1StringView bookmarkPrefix = SyncedKeys::bookmark;
inline constexpr QLatin1StringView settingsPrefix = SyncedKeys::settings;
// Reflections, one key per day: "journal." + yyyy-MM-dd (reflections.h).
inline constexpr QLatin1StringView journalPrefix = SyncedKeys::journal;
// These two end in their dot: the local prayer_list shares the word.
// Answers to a section's questions, one key per section: "answer." + section key (answers.h).
inline constexpr QLatin1StringView answerPrefix = SyncedKeys::answer;
// Prayers, one key per prayer: "prayer." + its id, or its removal marker (prayer_store.h).
inline constexpr QLatin1StringView prayerPrefix = SyncedKeys::prayer;

// Name on disk, default, synced or local. Texts marked JSON hold a JSON document.
inline constexpr PreferenceKey<QString> readMap{"read_map", "{}", Synced}; // JSON: the reading record (reading_record.h)
inline constexpr PreferenceKey<double> textScale{"settings_text_scale", 1.0, Synced}; // reading text factor
// The reading preferences, each a text naming the option (reading_preferences.h).
inline constexpr PreferenceKey<QString> readingTypeface{"settings_reading_typeface", "hei", Synced}; // hei, song, kai
inline constexpr PreferenceKey<QString> readingWeight{"settings_reading_weight", "bold", Synced};     // bold, regular
inline constexpr PreferenceKey<QString> readingSpacing{"settings_reading_spacing", "standard", Synced}; // tight, standard, wide
inline constexpr PreferenceKey<QString> readingColumn{"settings_reading_column", "standard", Synced};   // standard, narrow
inline constexpr PreferenceKey<QString> readingCards{"settings_reading_cards", "collapsed", Synced};    // collapsed, expanded, remembered
inline constexpr PreferenceKey<QString> readingScripture{"settings_reading_scripture", "italic", Synced}; // italic, upright

// The server address; "" means offline.
inline constexpr PreferenceKey<QString> apiBaseUrl{"api_base_url", SOLVANE_DEFAULT_API_BASE, Local};
// A device id the reader set by hand, used instead of the secure store's.
inline constexpr PreferenceKey<QString> deviceIdOverride{"device_id_override", "", Local};
// The millisecond time this installation first synced, sent to the server as the
// sync's device id. Not the secure store's device UUID, despite the name.
inline constexpr PreferenceKey<QString> firstSyncStamp{"device_id", "", Local};
inline constexpr PreferenceKey<QString> lastSyncTime{"last_sync_time", "", Local}; // the server's time of the last pull
inline constexpr PreferenceKey<qint64> syncLastSuccess{"sync_last_success", 0, Local}; // ms when a sync last ran to its end
// Local changes up to this ms (the device's clock) reached the server named by
// syncSentServer, but for the keys in syncUnsentKeys (JSON array); later ones are still to be sent.
inline constexpr PreferenceKey<qint64> syncSentUntil{"sync_sent_until", 0, Local};
inline constexpr PreferenceKey<QString> syncSentServer{"sync_sent_server", "", Local};
inline constexpr PreferenceKey<QString> syncUnsentKeys{"sync_unsent_keys", "[]", Local};

inline constexpr PreferenceKey<QString> updateFrequency{"update_frequency", "daily", Local}; // immediate, daily, weekly, manual
inline constexpr PreferenceKey<qint64> updateLastCheck{"update_last_check_ts", 0, Local}; // ms of the last check
inline constexpr PreferenceKey<bool> updateOnlyWifi{"update_only_wifi", true, Local};
inline constexpr PreferenceKey<bool> updateAutoInstall{"update_auto_install", false, Local};

inline constexpr PreferenceKey<qint64> devotionalIndex{"devotional_ptr", 0, Local}; // the weekday entry shown
inline constexpr PreferenceKey<QString> devotionalDate{"devotional_date", "", Local}; // the day it was advanced
inline constexpr PreferenceKey<qint64> sundayIndex{"devotional_sun_ptr", 0, Local};
inline constexpr PreferenceKey<QString> sundayDate{"devotional_sun_date", "", Local};
inline constexpr PreferenceKey<qint64> devotionalDays{"devotional_days", 0, Local}; // devotionals completed
// JSON array of the local dates (yyyy-MM-dd) on which the devotional was completed.
inline constexpr PreferenceKey<QString> completedDays{"devotional_completed_days", "[]", Local};

// JSON array: the prayer list as earlier versions kept it, taken over once into prayer. keys (prayer_store.h).
inline constexpr PreferenceKey<QString> prayerList{"prayer_list", "[]", Local};
inline constexpr PreferenceKey<QString> searchRecent{"search_recent", "[]", Local}; // JSON array of recent queries
inline constexpr PreferenceKey<QString> lastSection{"reading_last_section", "", Local}; // JSON object: the continue button's section
// JSON array of {"section": stage + "/" + section, "open": [card indexes]}, latest first (reading_places.h).
inline constexpr PreferenceKey<QString> openCards{"reading_open_cards", "[]", Local};

inline constexpr PreferenceKey<QString> windowGeometry{"window_geometry", "", Local}; // "x,y,width,height"
inline constexpr PreferenceKey<bool> windowMaximized{"window_maximized", false, Local};

} // namespace PreferenceKeys

// The secure store (SecureStore): texts kept by the system's keychain.
namespace SecretKeys {

inline constexpr SecretKey authToken{"auth_token"}; // the server's login token
inline constexpr SecretKey deviceId{"device_id"};   // this device's UUID, made once
inline constexpr SecretKey darkMode{"dark_mode"};   // "true" or "false"

} // namespace SecretKeys
