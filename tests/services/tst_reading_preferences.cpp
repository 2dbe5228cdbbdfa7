/*
 * Checks that reading choices and open cards are kept in the preferences and read back, and that
 * values which make no sense fall back to a default or to nothing. A choice goes in as an option
 * number and is stored as a word; the tests look at the stored word and also write odd values
 * straight into the store. Each test builds its own TestPlatform before it calls the services,
 * which are not handed a store.
 */
#include "services/reading_places.h"
#include "services/reading_preferences.h"
#include "services/sync_service.h"
#include "test_platform.h"

#include <QTest>

using Aspect = ReadingPreferences::Aspect;

class TestReadingPreferences : public QObject
{
    Q_OBJECT

private slots:
    void choicesAreStoredByNameUnderSyncedKeys_data();
    void choicesAreStoredByNameUnderSyncedKeys();
    void unknownOrMissingValuesReadAsTheDefault();
    void openCardsAreRememberedPerSectionWithinABound();
};

// Each row picks an option other than the default, so a choice lost on the way would read back as
// something else and fail. The aspect travels as an int and is cast back in the test.
void TestReadingPreferences::choicesAreStoredByNameUnderSyncedKeys_data()
{
    QTest::addColumn<int>("aspect");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("楷体") << int(Aspect::Typeface) << 2 << "settings_reading_typeface" << "kai";
    QTest::newRow("常规") << int(Aspect::Weight) << 1 << "settings_reading_weight" << "regular";
    QTest::newRow("宽") << int(Aspect::Spacing) << 2 << "settings_reading_spacing" << "wide";
    QTest::newRow("窄") << int(Aspect::Column) << 1 << "settings_reading_column" << "narrow";
    QTest::newRow("记住每一里") << int(Aspect::Cards) << 2 << "settings_reading_cards" << "remembered";
    QTest::newRow("正体") << int(Aspect::Scripture) << 1 << "settings_reading_scripture" << "upright";
}

void TestReadingPreferences::choicesAreStoredByNameUnderSyncedKeys()
{
    QFETCH(int, aspect);
    QFETCH(int, option);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    TestPlatform platform;
    QVERIFY(ReadingPreferences::setChoice(Aspect(aspect), option));
    QCOMPARE(platform.preferences().string(key), stored);
    QVERIFY(SyncService::isSynced(key));
    // The restart stands between writing and reading, so the choice has to come back from what was
    // stored.
    platform.restart();
    QCOMPARE(ReadingPreferences::choice(Aspect(aspect)), option);
    // Out of range is refused and leaves the choice.
    QVERIFY(!ReadingPreferences::setChoice(Aspect(aspect), ReadingPreferences::optionCount(Aspect(aspect))));
    // The count itself, tried above, is the first number past the end, and -1 is the first before
    // the start. Both must return false without touching the stored word.
    QVERIFY(!ReadingPreferences::setChoice(Aspect(aspect), -1));
    QCOMPARE(ReadingPreferences::choice(Aspect(aspect)), option);
}

void TestReadingPreferences::unknownOrMissingValuesReadAsTheDefault()
{
    TestPlatform platform;
    // The handbook's own look: 黑体, bold, standard spacing and column, cards closed, italic verses.
    QCOMPARE(ReadingPreferences::choice(Aspect::Typeface), int(ReadingPreferences::Typeface::Hei));
    QCOMPARE(ReadingPreferences::choice(Aspect::Weight), int(ReadingPreferences::Weight::Bold));
    QCOMPARE(ReadingPreferences::choice(Aspect::Spacing), int(ReadingPreferences::Spacing::Standard));
    QCOMPARE(ReadingPreferences::choice(Aspect::Column), int(ReadingPreferences::Column::Standard));
    QCOMPARE(ReadingPreferences::choice(Aspect::Cards), int(ReadingPreferences::Cards::Collapsed));
    QCOMPARE(ReadingPreferences::choice(Aspect::Scripture), int(ReadingPreferences::Scripture::Italic));
    // What another device or version may have synced here.
    platform.preferences().setString("settings_reading_typeface", "fangsong");
    // Option 2 of this aspect is the wide one, but its stored form is a word. A number under the
    // key is therefore not taken as an option and the default is read.
    platform.preferences().setInteger("settings_reading_spacing", 2);
    QCOMPARE(ReadingPreferences::choice(Aspect::Typeface), int(ReadingPreferences::Typeface::Hei));
    QCOMPARE(ReadingPreferences::choice(Aspect::Spacing), int(ReadingPreferences::Spacing::Standard));
}

void TestReadingPreferences::openCardsAreRememberedPerSectionWithinABound()
{
    TestPlatform platform;
    QVERIFY(ReadingPlaces::storedOpenCards("stage_08", "8.2").isEmpty());
    QVERIFY(ReadingPlaces::storeOpenCards("stage_08", "8.2", {0, 3}));
    QVERIFY(ReadingPlaces::storeOpenCards("stage_08", "8.3", {1}));
    platform.restart();
    QCOMPARE(ReadingPlaces::storedOpenCards("stage_08", "8.2"), (QList<int>{0, 3}));
    QCOMPARE(ReadingPlaces::storedOpenCards("stage_08", "8.3"), (QList<int>{1}));
    // Storing an empty list forgets the section, so it reads just like one that was never stored.
    QVERIFY(ReadingPlaces::storeOpenCards("stage_08", "8.2", {}));
    QVERIFY(ReadingPlaces::storedOpenCards("stage_08", "8.2").isEmpty());

    // The oldest sections fall out rather than the list growing without end.
    for (int i = 0; i < ReadingPlaces::kMaxStoredSections + 5; ++i)
        QVERIFY(ReadingPlaces::storeOpenCards("stage_01", QString::number(i), {i % 7}));
    // The loop stores five sections more than the bound allows. Its last one, number
    // kMaxStoredSections + 4, must still be there, while 8.3 was stored before all of them and has
    // been pushed out.
    QCOMPARE(ReadingPlaces::storedOpenCards("stage_01", QString::number(ReadingPlaces::kMaxStoredSections + 4)),
             QList<int>{(ReadingPlaces::kMaxStoredSections + 4) % 7});
    QVERIFY(ReadingPlaces::storedOpenCards("stage_08", "8.3").isEmpty());

    // A damaged value reads as nothing remembered.
    platform.preferences().setString("reading_open_cards", "[{\"section\":\"stage_02/2.1\",\"open\":[\"x\",-1,2]}");
    QVERIFY(ReadingPlaces::storedOpenCards("stage_02", "2.1").isEmpty());
    // The text above lacks the closing bracket of its array, so not even the 2 could be read. With
    // the bracket in place the entries are judged one by one: the text and the negative number are
    // dropped and 2 stays.
    platform.preferences().setString("reading_open_cards", "[{\"section\":\"stage_02/2.1\",\"open\":[\"x\",-1,2]}]");
    QCOMPARE(ReadingPlaces::storedOpenCards("stage_02", "2.1"), QList<int>{2});
}

QTEST_GUILESS_MAIN(TestReadingPreferences)
#include "tst_reading_preferences.moc"
