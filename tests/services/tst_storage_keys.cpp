// The names readers' files already hold, pinned: renaming a key loses what was stored
// under it. The one test that spells them; every other test uses the declared keys.
#include "services/storage_keys.h"
#include "services/sync_service.h"
#include "test_platform.h"

#include <QTest>

class TestStorageKeys : public QObject
{
    Q_OBJECT

private slots:
    void preferenceNamesOnDisk_data();
    void preferenceNamesOnDisk();
    void secretNamesOnDisk();
    void typedReadsGiveTheDefaultForAnotherType();
};

namespace {

// The on-disk name doubles as the row's name, so a failing row says which key has moved. T is
// deduced from the key, which lets keys of different value types share one table. The last column
// reduces the key's declared sync mode to a bool.
template<typename T>
void pin(const PreferenceKey<T> &key, const char *onDisk)
{
    QTest::newRow(onDisk) << QString(key.name) << QString::fromLatin1(onDisk) << (key.sync == Sync::Synced);
}

} // namespace

void TestStorageKeys::preferenceNamesOnDisk_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<bool>("synced");
    using namespace PreferenceKeys;
    pin(readMap, "read_map");
    pin(textScale, "settings_text_scale");
    pin(readingTypeface, "settings_reading_typeface");
    pin(readingWeight, "settings_reading_weight");
    pin(readingSpacing, "settings_reading_spacing");
    pin(readingColumn, "settings_reading_column");
    pin(readingCards, "settings_reading_cards");
    pin(readingScripture, "settings_reading_scripture");
    pin(apiBaseUrl, "api_base_url");
    pin(deviceIdOverride, "device_id_override");
    // The same text names the login identity among the secrets. The two live in separate stores,
    // so they do not overwrite each other.
    pin(firstSyncStamp, "device_id");
    pin(lastSyncTime, "last_sync_time");
    pin(syncLastSuccess, "sync_last_success");
    pin(syncSentUntil, "sync_sent_until");
    pin(syncSentServer, "sync_sent_server");
    pin(syncUnsentKeys, "sync_unsent_keys");
    pin(updateFrequency, "update_frequency");
    pin(updateLastCheck, "update_last_check_ts");
    pin(updateOnlyWifi, "update_only_wifi");
    pin(updateAutoInstall, "update_auto_install");
    // Identifier and stored text differ here: the C++ name can change freely, "devotional_ptr"
    // cannot.
    pin(devotionalIndex, "devotional_ptr");
    pin(devotionalDate, "devotional_date");
    pin(sundayIndex, "devotional_sun_ptr");
    pin(sundayDate, "devotional_sun_date");
    pin(devotionalDays, "devotional_days");
    pin(completedDays, "devotional_completed_days");
    pin(prayerList, "prayer_list");
    pin(searchRecent, "search_recent");
    pin(lastSection, "reading_last_section");
    pin(openCards, "reading_open_cards");
    pin(windowGeometry, "window_geometry");
    pin(windowMaximized, "window_maximized");
}

void TestStorageKeys::preferenceNamesOnDisk()
{
    QFETCH(QString, declared);
    QFETCH(QString, onDisk);
    QFETCH(bool, synced);
    // This comes first because QCOMPARE leaves the function on a mismatch: a renamed key is
    // reported as renamed, not as wrongly synced.
    QCOMPARE(declared, onDisk);
    // The table says what the sync does: it goes by the name's prefix.
    QCOMPARE(SyncService::isSynced(declared), synced);
}

void TestStorageKeys::secretNamesOnDisk()
{
    QCOMPARE(QString(SecretKeys::authToken.name), QString("auth_token"));
    QCOMPARE(QString(SecretKeys::deviceId.name), QString("device_id"));
    QCOMPARE(QString(SecretKeys::darkMode.name), QString("dark_mode"));
}

void TestStorageKeys::typedReadsGiveTheDefaultForAnotherType()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    QCOMPARE(PreferenceKeys::updateOnlyWifi.read(store), true);  // nothing stored
    // The text "false" is picked because the default is true: a read that converted text to a
    // boolean would give false and fail below. find() reports no value for the wrong type, and
    // read() turns that into the default.
    QVERIFY(store.setString(PreferenceKeys::updateOnlyWifi.name, "false"));
    QCOMPARE(PreferenceKeys::updateOnlyWifi.find(store), std::nullopt);
    QCOMPARE(PreferenceKeys::updateOnlyWifi.read(store), true);
    // An integer under a text key is not turned into "7"; the read falls back to "daily".
    QVERIFY(store.setInteger(PreferenceKeys::updateFrequency.name, 7));
    QCOMPARE(PreferenceKeys::updateFrequency.read(store), QString("daily"));
    // A real synced from another device may come as a whole number; text is no number.
    QVERIFY(store.setInteger(PreferenceKeys::textScale.name, 2));
    QCOMPARE(PreferenceKeys::textScale.find(store), std::optional<double>(2.0));
    QVERIFY(store.setString(PreferenceKeys::textScale.name, "1.2"));
    QCOMPARE(PreferenceKeys::textScale.find(store), std::nullopt);

    QVERIFY(PreferenceKeys::devotionalIndex.write(store, 3));
    // The index has to survive on disk, not just in memory. The preferences are asked for again
    // after the restart, and the earlier reference is no longer used.
    platform.restart();
    QCOMPARE(PreferenceKeys::devotionalIndex.find(platform.preferences()), std::optional<qint64>(3));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStorageKeys)
#include "tst_storage_keys.moc"
