/*
 * Checks how reading records are merged, how received marks are sifted and how two stores on one
 * file keep each other's marks. The first two tests call the map functions directly; the last
 * installs the merge rule on both stores and then writes by turns.
 */
#include "platform/preferences_store.h"
#include "services/reading_record.h"
#include "services/storage_keys.h"

#include <QTemporaryDir>
#include <QTest>

class TestReadingRecord : public QObject
{
    Q_OBJECT

private slots:
    void mergeKeepsTheLaterMarkOfEachSection();
    void receivedMarksMustBePlausible();
    void twoProgramsMarkingKeepBothMarks();
};

void TestReadingRecord::mergeKeepsTheLaterMarkOfEachSection()
{
    const ReadingRecord ours{{"stage_01.1.1", 20}, {"stage_01.1.2", 5}};
    const ReadingRecord theirs{{"stage_01.1.1", 10}, {"stage_01.1.2", 30}, {"stage_02.2.1", 7}};
    QCOMPARE(ReadMaps::merged(ours, theirs),
             (ReadingRecord{{"stage_01.1.1", 20}, {"stage_01.1.2", 30}, {"stage_02.2.1", 7}}));
    QCOMPARE(ReadMaps::merged({}, theirs), theirs);
}

// The bounds are tried to the millisecond: a is the first of 2000 and b the last of 2100, so both
// stay, while d and c just outside are dropped. A number written as text is dropped too, and h
// loses its fraction.
void TestReadingRecord::receivedMarksMustBePlausible()
{
    const QString text = R"({"a":946684800000,"b":4133980799999,"c":4133980800000,"d":946684799999,)"
                         R"("e":1e300,"f":-5,"g":"1772600000000","h":1772600000000.7})";
    // The years 2000 to 2100 only; one bad mark does not cost the good ones.
    QCOMPARE(ReadMaps::plausibleMarks(text),
             (ReadingRecord{{"a", 946684800000}, {"b", 4133980799999}, {"h", 1772600000000}}));
    QVERIFY(ReadMaps::plausibleMarks("not json").isEmpty());
}

void TestReadingRecord::twoProgramsMarkingKeepBothMarks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    // Two programs on one data folder: each read the file before the other wrote.
    PreferencesStore first(path);
    PreferencesStore second(path);
    for (PreferencesStore *store : {&first, &second})
        ReadingRecords::installMergeRule(*store);

    // Reads the store's own view of the record, adds one mark and flushes it to the file. A failed
    // QVERIFY leaves just this lambda, so the test would run on although it counts as failed.
    auto mark = [](PreferencesStore &store, const QString &section, qint64 at) {
        ReadingRecord record = ReadingRecords::decode(store.value(PreferenceKeys::readMap.name));
        record.insert(section, at);
        store.setString(PreferenceKeys::readMap.name, ReadingRecords::encode(record));
        QVERIFY(store.flush());
    };
    mark(first, "stage_01.1.1", 100);
    mark(second, "stage_01.1.2", 200);
    mark(first, "stage_01.1.3", 300);

    const ReadingRecord all{{"stage_01.1.1", 100}, {"stage_01.1.2", 200}, {"stage_01.1.3", 300}};
    // A new store shows what the file holds. The line after it asks the first store, which must
    // have taken in the mark of 200 that the second one wrote.
    QCOMPARE(ReadingRecords::decode(PreferencesStore(path).value(PreferenceKeys::readMap.name)), all);
    QCOMPARE(ReadingRecords::decode(first.value(PreferenceKeys::readMap.name)), all);
}

QTEST_GUILESS_MAIN(TestReadingRecord)
#include "tst_reading_record.moc"
#include "services/storage_keys.h"
