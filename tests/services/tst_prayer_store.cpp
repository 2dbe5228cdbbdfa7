/*
 * Checks the prayer store from a prayer's first entry to its removal and undo, the input it
 * refuses, the values it declines to read, and the move from one stored list to one key per
 * prayer. Prayers are handled by id, and changes go through PrayerStore on the platform's
 * preferences. The tests then look at both the decoded prayers and the raw keys, because a removed
 * prayer disappears from the list while its key stays. Times are passed in, so stored dates don't
 * depend on the day of the run.
 */
#include "services/prayer_store.h"
#include "services/removal_marker.h"
#include "services/storage_keys.h"
#include "test_platform.h"

#include <QTest>

// The prayer list as stored, one key per prayer: what is read back, what each change
// stores, what a removal leaves, and how a list kept by an earlier version is taken over.
class TestPrayerStore : public QObject
{
    Q_OBJECT

private slots:
    void addEditAnswerRemoveAndRestore();
    void refusedInputChangesNothing_data();
    void refusedInputChangesNothing();
    void readsOnlyAPrayerOfItsOwnKey_data();
    void readsOnlyAPrayerOfItsOwnKey();
    void adoptsTheEarlierListWithoutItsSamples_data();
    void adoptsTheEarlierListWithoutItsSamples();
};

namespace {

const QDateTime kNow(QDate(2026, 12, 5), QTime(9, 0));

// Keeps the order of the list, so a comparison of titles also checks the sorting.
QStringList titles(const QList<Prayer> &prayers)
{
    QStringList titles;
    for (const Prayer &prayer : prayers)
        titles << prayer.title;
    return titles;
}

} // namespace

void TestPrayerStore::addEditAnswerRemoveAndRestore()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    QVERIFY(PrayerStore::list(store).isEmpty());

    // Spaces around the title and the details are removed before storing.
    const std::optional<Prayer> first = PrayerStore::add(store, "  新店开张 ", " 求神赐智慧 ", kNow);
    QVERIFY(first);
    QCOMPARE(first->title, QString("新店开张"));
    QCOMPARE(first->content, QString("求神赐智慧"));
    QCOMPARE(first->date, QString("2026-12-05"));
    QVERIFY(first->isActive());
    QVERIFY(store.contains(PrayerStore::keyOf(first->id)));
    // Added a minute later, so it must get an id of its own and come first in the list, which puts
    // the newest on top.
    const std::optional<Prayer> second = PrayerStore::add(store, "家人健康", "", kNow.addSecs(60));
    QVERIFY(second && second->id != first->id);
    QCOMPARE(titles(PrayerStore::list(store)), (QStringList{"家人健康", "新店开张"}));

    const std::optional<Prayer> edited = PrayerStore::edit(store, first->id, "新店顺利开张", "求神赐智慧与人手");
    QVERIFY(edited);
    // Read back from the store, so the edit is known to be saved and not just returned.
    QCOMPARE(PrayerStore::find(store, first->id)->content, QString("求神赐智慧与人手"));

    // Answered keeps the day it was answered; a second mark keeps the first day.
    const std::optional<Prayer> answered = PrayerStore::markAnswered(store, first->id, QDate(2026, 12, 24));
    QVERIFY(answered && !answered->isActive());
    QCOMPARE(answered->answeredOn, QString("2026-12-24"));
    QCOMPARE(PrayerStore::markAnswered(store, first->id, QDate(2026, 12, 31))->answeredOn, QString("2026-12-24"));

    // A removal leaves its marker, which an undo replaces with the prayer as it was.
    const std::optional<Prayer> removed = PrayerStore::remove(store, first->id, 1800000000000);
    QVERIFY(removed);
    QCOMPARE(removed->title, QString("新店顺利开张"));
    // A removed prayer isn't found although its key still exists; the next check reads the marker
    // under that same key.
    QCOMPARE(PrayerStore::find(store, first->id), std::nullopt);
    QCOMPARE(RemovalMarker::decode(store.value(PrayerStore::keyOf(first->id))), std::optional<qint64>(1800000000000));
    QCOMPARE(titles(PrayerStore::list(store)), QStringList{"家人健康"});
    // Editing a removed prayer is refused, so a late edit can't replace the marker and bring the
    // prayer back.
    QVERIFY(!PrayerStore::edit(store, first->id, "x", ""));
    // Works from the copy that remove() returned, since the store now holds only the marker.
    QVERIFY(PrayerStore::restore(store, *removed));

    platform.restart();
    // After a restart the restored prayer stands in its old place behind the newer one, with the
    // edits and the answered day intact.
    QCOMPARE(PrayerStore::list(platform.preferences()), (QList<Prayer>{*second, *PrayerStore::find(platform.preferences(), first->id)}));
    QCOMPARE(PrayerStore::find(platform.preferences(), first->id)->answeredOn, QString("2026-12-24"));
}

// The last column is a part of the message shown to the reader.
void TestPrayerStore::refusedInputChangesNothing_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("said");
    // The title consists of spaces, one of them the full-width U+3000, and counts as empty once
    // trimmed.
    QTest::newRow("empty title") << " \u3000 " << "只有说明" << "请先写下祷告事项";
    QTest::newRow("title over its limit") << QString(PrayerStore::kMaxTitleLength + 1, u'祷') << "" << "祷告事项最多 200 字";
    // One character over the limit of 20000. The message names both the limit and the actual
    // length, so the reader knows how much to cut.
    QTest::newRow("details over their limit") << "标题" << QString(PrayerStore::kMaxContentLength + 1, u'字')
                                              << "详细说明最多 20000 字，现在有 20001 字";
}

void TestPrayerStore::refusedInputChangesNothing()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, said);
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    const std::optional<Prayer> kept = PrayerStore::add(store, "原来的", "原来的说明", kNow);
    QVERIFY(kept);
    const QStringList keys = store.keys();

    // fault() gives the message, and add() and edit() must refuse the same input, so the check
    // can't be bypassed by skipping fault().
    const std::optional<QString> fault = PrayerStore::fault(title, content);
    QVERIFY(fault);
    QVERIFY2(fault->contains(said), qPrintable(*fault));
    QVERIFY(!PrayerStore::add(store, title, content, kNow));
    QVERIFY(!PrayerStore::edit(store, kept->id, title, content));
    // The same keys and an unchanged prayer together show that neither refused call wrote
    // anything.
    QCOMPARE(store.keys(), keys);
    QCOMPARE(PrayerStore::find(store, kept->id), kept);
}

// A stored value is read only if it is JSON text with a non-empty text title and an id that
// matches its key. Everything else yields no prayer.
void TestPrayerStore::readsOnlyAPrayerOfItsOwnKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("read");
    const QString prayer = PrayerStore::encode({"p1", "家庭平安", "", "家庭", "active", "2026-03-20", {}, 1});
    QTest::newRow("its own") << "prayer.p1" << QVariant(prayer) << true;
    // The value is valid, but its id is p1 and the key says p2, so it isn't read.
    QTest::newRow("under another id") << "prayer.p2" << QVariant(prayer) << false;
    QTest::newRow("a removal marker") << "prayer.p1" << QVariant(RemovalMarker::encode(5)) << false;
    QTest::newRow("not JSON") << "prayer.p1" << QVariant("[{") << false;
    QTest::newRow("a number") << "prayer.p1" << QVariant(qint64(3)) << false;
    QTest::newRow("title not text") << "prayer.p1" << QVariant(R"({"id":"p1","title":3})") << false;
    QTest::newRow("empty title") << "prayer.p1" << QVariant(R"({"id":"p1","title":""})") << false;
}

void TestPrayerStore::readsOnlyAPrayerOfItsOwnKey()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(bool, read);
    QCOMPARE(PrayerStore::decode(key, stored).has_value(), read);
}

// Each row is the raw value under the old list key and the titles expected afterwards, in any
// order.
void TestPrayerStore::adoptsTheEarlierListWithoutItsSamples_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("titles");
    // What an earlier version stored once the reader added a prayer: theirs, then the samples.
    const QString withSamples = R"([{"id":"1764900000000","title":"新店开张","content":"求神赐智慧","category":"祷告","status":"active","date":"2026-12-05"},)"
                                R"({"id":"1","title":"公司融资顺利","content":"求神带领这次融资谈判","category":"事业","status":"active","date":"2026-03-15"},)"
                                R"({"id":"2","title":"团队合一","content":"求神帮助团队成员合一","category":"团队","status":"answered","date":"2026-03-10"},)"
                                R"({"id":"3","title":"家庭平安","content":"求神保守家人健康","category":"家庭","status":"active","date":"2026-03-20"}])";
    QTest::newRow("the reader's own, the samples left out") << QVariant(withSamples) << QStringList{"新店开张"};
    QTest::newRow("nothing stored") << QVariant() << QStringList();
    QTest::newRow("not JSON") << QVariant("[{") << QStringList();
    QTest::newRow("not text") << QVariant(qint64(3)) << QStringList();
    // Two of the four entries survive. The first has no id and the last no status, so adopting has
    // to fill in what is missing.
    QTest::newRow("entries without a title or not objects left out")
        << QVariant(R"([{"title":"甲","status":"answered"},{"title":3},"乙",{"title":"丙","id":"7"}])") << QStringList{"丙", "甲"};
    // With one key per prayer, equal ids would overwrite each other, so one of the two has to
    // receive a different id.
    QTest::newRow("the same id twice keeps both")
        << QVariant(R"([{"id":"9","title":"甲"},{"id":"9","title":"乙"}])") << QStringList{"乙", "甲"};
}

void TestPrayerStore::adoptsTheEarlierListWithoutItsSamples()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, titles);
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    if (stored.isValid())
        QVERIFY(store.setValue(PreferenceKeys::prayerList.name, stored));

    // Succeeds for every row, including nothing stored and text that can't be parsed.
    QVERIFY(PrayerStore::adoptLegacyList(store, kNow));
    // The old key goes even when its value was unusable, so no later start tries to read it again.
    QVERIFY(!store.contains(PreferenceKeys::prayerList.name));
    const QList<Prayer> adopted = PrayerStore::list(store);
    // The leading :: is needed because the local variable titles hides the helper function.
    QStringList adoptedTitles = ::titles(adopted);
    // Both lists are sorted, because the order of adopted prayers isn't part of this check.
    adoptedTitles.sort();
    titles.sort();
    QCOMPARE(adoptedTitles, titles);
    for (const Prayer &prayer : adopted) {
        // Entries stored without a status must come out with one of the two known values.
        QVERIFY(prayer.status == "active" || prayer.status == "answered");
        // Adopted prayers are changes of this device, so the next sync sends them.
        QCOMPARE(store.changedAt(PrayerStore::keyOf(prayer.id)), kNow.toMSecsSinceEpoch());
    }
    // Once moved, a second start finds nothing to do.
    QVERIFY(PrayerStore::adoptLegacyList(store, kNow.addDays(1)));
    // The later date passed to the second call must not lead to copies or losses.
    QCOMPARE(PrayerStore::list(store).size(), titles.size());
}

// The test runs without a GUI, since only stored values are involved.
QTEST_GUILESS_MAIN(TestPrayerStore)
#include "tst_prayer_store.moc"
