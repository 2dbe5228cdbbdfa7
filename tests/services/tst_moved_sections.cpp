/*
 * Checks that reading marks, bookmarks, answers and the last place read, all stored under older
 * section ids, are carried to the ids the handbook uses now. MovedSections takes its map from the
 * assets or from JSON, and carryOver() rewrites the platform's stored data with it. The tests
 * store data under old ids, run carryOver() and read everything back, looking up titles in the
 * sample handbook where the new id has to lead to a real section.
 */
#include "reader/stage_layout.h"
#include "services/answers.h"
#include "services/asset_paths.h"
#include "services/bookmarks.h"
#include "services/content_service.h"
#include "services/moved_sections.h"
#include "services/reading_places.h"
#include "services/reading_record.h"
#include "services/storage_keys.h"
#include "test_platform.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The title the sample handbook now shows for a section or stopover id; empty when none.
QString titleOf(const QString &stageId, const QString &sectionId)
{
    const QJsonObject file = QCoro::waitFor(ContentService::loadJsonAsset(AssetPaths::stageFile(stageId)));
    // Uses the reader's own layout, so an id counts as found only if the reader would show a
    // section or stopover for it.
    const reader::StageLayout layout = reader::layoutStage(file);
    for (const reader::StageSection &section : layout.sections) {
        if (section.id == sectionId)
            return section.title;
    }
    // The stopover is kept apart from the ordinary sections, so it needs its own comparison.
    return layout.stopover && layout.stopover->id == sectionId ? layout.stopover->title : QString();
}

} // namespace

class TestMovedSections : public QObject
{
    Q_OBJECT

private slots:
    void oldMarksLandOnTheSameSections_data();
    void oldMarksLandOnTheSameSections();
    void everyShippedIdStillLeadsToASection();
    void laterMarkAndStandingBookmarkWin();
    void onlyTheHandbookBesideItsList();
};

// A record written by the first release, against its ids, opened with today's handbook.
void TestMovedSections::oldMarksLandOnTheSameSections_data()
{
    QTest::addColumn<QString>("stageId");
    QTest::addColumn<QString>("oldId");
    QTest::addColumn<QString>("title"); // what that section is called now

    QTest::newRow("walker notes kept 17.5") << "stage_17" << "17.5" << "行者须知：风暴中的陪伴";
    QTest::newRow("practice kept 17.6") << "stage_17" << "17.6" << "风平浪静时的操练";
    QTest::newRow("walker notes kept their spelling") << "stage_10" << "10.XingZhe" << "领路人的提醒";
    // This row and the next two cover three old spellings of a stopover id: a number, a number
    // with a word, and the bare word.
    QTest::newRow("titled stopover became zhu") << "stage_03" << "3.6" << "第三程驻足：数一数手里的托付";
    QTest::newRow("stopover 8.驻足 became zhu") << "stage_08" << "8.驻足" << "光阴的驻足";
    QTest::newRow("stopover read from the text became zhu") << "stage_15" << "驻足" << "吗哪的功课";
    // A control row: an id that has not moved must still lead to its section after the carry-over.
    QTest::newRow("unmoved section") << "stage_03" << "3.1" << "谁是真正的主人";
}

void TestMovedSections::oldMarksLandOnTheSameSections()
{
    QFETCH(QString, stageId);
    QFETCH(QString, oldId);
    QFETCH(QString, title);
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // The read map joins stage and section with a dot, so the first row is stored as
    // "stage_17.17.5".
    store.setString(PreferenceKeys::readMap.name, ReadingRecords::encode({{stageId + '.' + oldId, 1'700'000'000'000}}));
    QVERIFY(Bookmarks::add(store, {stageId, oldId, "旧的书签", 1'700'000'000'000}));
    QVERIFY(Answers::save(store, {stageId, oldId, "旧的标题", "旧的回答", 1'700'000'000'000}));
    QVERIFY(ReadingPlaces::setLastSection({stageId, oldId, "旧的位置", 420}));

    // The map is loaded after the old data is in place, and one call has to carry all four kinds
    // of data.
    QVERIFY(MovedSections::fromAssets().carryOver());

    const ReadingRecord record = ReadingRecords::decode(store.value(PreferenceKeys::readMap.name));
    QCOMPARE(record.size(), 1);
    // Cuts off the stage and the dot: for "stage_17.17.5" it skips 8 + 1 characters and leaves
    // "17.5". Section ids contain dots themselves, so splitting at the last dot would be wrong.
    const QString sectionId = record.firstKey().mid(stageId.size() + 1);
    // The new id is judged by the title it leads to, then used as the expected id for the
    // bookmark, the answer and the last place.
    QCOMPARE(titleOf(stageId, sectionId), title);
    QCOMPARE(Bookmarks::list(store), (QList<Bookmark>{{stageId, sectionId, "旧的书签", 1'700'000'000'000}}));
    QCOMPARE(Answers::list(store), (QList<Answer>{{stageId, sectionId, "旧的标题", "旧的回答", 1'700'000'000'000}}));
    QVERIFY(ReadingPlaces::lastSection() == (ReadingPlaces::LastSection{stageId, sectionId, "旧的位置", 420}));

    // The next start finds nothing left to carry.
    const int writes = store.writeCount();
    // Carrying over must be repeatable: a second run succeeds without a single write, so it
    // creates no new changes.
    QVERIFY(MovedSections::fromAssets().carryOver());
    QCOMPARE(store.writeCount(), writes);
}

// Walks through the ids listed as shipped for all 24 stages and follows each through the map. A
// section renamed in the handbook without an entry in the map gives an empty title and fails here,
// with stage and id in the message.
void TestMovedSections::everyShippedIdStillLeadsToASection()
{
    TestPlatform platform;
    const QJsonObject ids = QCoro::waitFor(ContentService::loadJsonAsset(AssetPaths::sectionIds()));
    const MovedSections moved = MovedSections::fromJson(ids);
    const QJsonObject shipped = ids.value("shipped").toObject();
    QCOMPARE(shipped.size(), 24);
    for (auto stage = shipped.begin(); stage != shipped.end(); ++stage) {
        for (const QJsonValue &id : stage.value().toArray())
            QVERIFY2(!titleOf(stage.key(), moved.currentId(stage.key(), id.toString())).isEmpty(),
                     qPrintable(stage.key() + ' ' + id.toString()));
    }
}

// Covers collisions, where both the old and the new id hold data, and map entries that lead
// nowhere.
void TestMovedSections::laterMarkAndStandingBookmarkWin()
{
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    // Two entries are real moves. An id mapped to itself or to an empty string, and a stage whose
    // value isn't an object, must leave the id as it is.
    const MovedSections moved = MovedSections::fromJson(QJsonDocument::fromJson(R"({"moved": {
        "stage_01": {"1.9": "1.1", "1.8": "1.2", "same": "same", "empty": ""},
        "stage_02": ["not", "a", "map"]}})").object());
    QCOMPARE(moved.currentId("stage_01", "same"), QString("same"));
    QCOMPARE(moved.currentId("stage_01", "empty"), QString("empty"));
    QCOMPARE(moved.currentId("stage_02", "not"), QString("not"));

    // Another device marked and bookmarked the new id meanwhile.
    store.setString(PreferenceKeys::readMap.name,
                    ReadingRecords::encode({{"stage_01.1.9", 5000}, {"stage_01.1.1", 3000}, {"stage_01.1.8", 1000},
                                            {"stage_01.1.2", 2000}, {"stage_02.1.9", 7000}}));
    QVERIFY(Bookmarks::add(store, {"stage_01", "1.9", "旧", 100}));
    QVERIFY(Bookmarks::add(store, {"stage_01", "1.1", "新", 200}));
    QVERIFY(Answers::save(store, {"stage_01", "1.9", "", "旧的回答", 100}));
    QVERIFY(Answers::save(store, {"stage_01", "1.1", "", "新的回答", 200}));
    QVERIFY(Answers::save(store, {"stage_01", "1.8", "", "移过去的回答", 300}));
    // Fixes the time the carry-over writes into the removal marker, which is compared below.
    platform.clock().set(QDateTime::fromMSecsSinceEpoch(9000, Qt::UTC));

    QVERIFY(moved.carryOver());

    // The later time wins at each new id: 5000 from the old 1.9 beats 3000, while the old 1.8 with
    // 1000 loses to 2000. The map has no usable moves for stage_02, so its 1.9 stays.
    QCOMPARE(ReadingRecords::decode(store.value(PreferenceKeys::readMap.name)),
             (ReadingRecord{{"stage_01.1.1", 5000}, {"stage_01.1.2", 2000}, {"stage_02.1.9", 7000}}));
    // The bookmark already at the new id keeps its own title and time, and the old one isn't
    // merged into it.
    QCOMPARE(Bookmarks::list(store), (QList<Bookmark>{{"stage_01", "1.1", "新", 200}}));
    // The old key keeps a removal, so the sync takes the bookmark off the other devices' old id too.
    QCOMPARE(store.string("bookmark.stage_01.1.9"), Bookmarks::encodeRemoval(9000));
    // An answer standing at the new id stays; one moved empties its old key, which the sync carries too.
    QCOMPARE(Answers::list(store), (QList<Answer>{{"stage_01", "1.2", "", "移过去的回答", 300},
                                                  {"stage_01", "1.1", "", "新的回答", 200}}));
    // The old key still yields an answer, with empty text, although list() leaves it out.
    QCOMPARE(Answers::forSection(store, "stage_01", "1.9")->text, QString());
}

// A salon's own handbook beside the program, without a list of its own, must not
// take the built-in sample's.
void TestMovedSections::onlyTheHandbookBesideItsList()
{
    QTemporaryDir own;
    QVERIFY(QDir().mkpath(own.path() + "/assets/data"));
    QFile index(own.path() + "/assets/data/index.json");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write(R"({"stages": []})");
    // Closing flushes the text to disk before the platform reads the file.
    index.close();
    // The folder comes first and the Qt resource root second, so the built-in list can be reached
    // and has to be passed over deliberately.
    TestPlatform platform({own.path(), ":"});
    QVERIFY(MovedSections::fromAssets().isEmpty());
}

QTEST_GUILESS_MAIN(TestMovedSections)
#include "tst_moved_sections.moc"
