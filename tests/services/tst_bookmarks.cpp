/*
 * Checks that bookmarks are kept in the preferences under keys such as bookmark.stage_02.2.1, and
 * that list and contains agree about which ones stand. Adding writes an encoded bookmark, while
 * removing overwrites it with a time-stamped marker, so a present key does not by itself mean a
 * bookmark. The last test writes raw values past Bookmarks::add to see that reading copes with
 * them.
 */
#include "services/bookmarks.h"
#include "test_platform.h"

#include <QTest>

class TestBookmarks : public QObject
{
    Q_OBJECT

private slots:
    void listsStandingBookmarksNewestFirst();
    void removalLeavesAMarkerThatReAddingReplaces();
    void unreadableEntriesAreLeftOut();
};

void TestBookmarks::listsStandingBookmarksNewestFirst()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // Added oldest first, 1000 before 3000, so a list in order of adding would fail.
    const Bookmark older{"stage_01", "1.2", "起步", 1000};
    const Bookmark newer{"stage_03", "驻足", "驻足", 3000};
    QVERIFY(Bookmarks::add(store, older));
    QVERIFY(Bookmarks::add(store, newer));
    QCOMPARE(store.string("bookmark.stage_03.驻足"), Bookmarks::encode(newer));
    QCOMPARE(Bookmarks::list(store), (QList<Bookmark>{newer, older}));
    QVERIFY(Bookmarks::contains(store, "stage_01", "1.2"));
    QVERIFY(!Bookmarks::contains(store, "stage_01", "1.3"));

    platform.restart();
    QCOMPARE(Bookmarks::list(platform.preferences()), (QList<Bookmark>{newer, older}));
}

void TestBookmarks::removalLeavesAMarkerThatReAddingReplaces()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    const Bookmark bookmark{"stage_02", "2.1", "根", 1000};
    QVERIFY(Bookmarks::add(store, bookmark));
    QVERIFY(Bookmarks::remove(store, "stage_02", "2.1", 2000));
    // The key stays with the removal, so a sync carries the removal to the other devices.
    QCOMPARE(store.string("bookmark.stage_02.2.1"), Bookmarks::encodeRemoval(2000));
    QVERIFY(!Bookmarks::contains(store, "stage_02", "2.1"));
    QVERIFY(Bookmarks::list(store).isEmpty());

    QVERIFY(Bookmarks::add(store, Bookmark{"stage_02", "2.1", "根", 3000}));
    // The new bookmark takes over the marker's key, so there is one entry and no trace of the
    // removal.
    QCOMPARE(Bookmarks::list(store).size(), 1);

    // Removing what was never bookmarked writes nothing.
    QVERIFY(Bookmarks::remove(store, "stage_09", "9.9", 4000));
    QVERIFY(!store.contains("bookmark.stage_09.9.9"));
}

void TestBookmarks::unreadableEntriesAreLeftOut()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // What a sync may bring under the prefix: other programs' values, other types, damage.
    store.setInteger("bookmark.stage_01.1.1", 5);
    store.setString("bookmark.stage_01.1.2", "not json");
    // Valid JSON whose section fits the key, but the stage is a number, not a string.
    store.setString("bookmark.stage_01.1.3", R"({"stage":3,"section":"1.3"})");
    // An underscore follows the word instead of a dot, so this key lies outside the bookmark
    // prefix.
    store.setString("bookmark_stage", R"({"stage":"stage_01","section":"1.4"})");
    // Stored under another section's key: it would show twice.
    store.setString("bookmark.stage_01.1.5", Bookmarks::encode({"stage_01", "1.6", "", 1}));
    QVERIFY(Bookmarks::list(store).isEmpty());
    // The key exists but holds an integer, so contains has to look at the value too.
    QVERIFY(!Bookmarks::contains(store, "stage_01", "1.1"));
}

QTEST_GUILESS_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
