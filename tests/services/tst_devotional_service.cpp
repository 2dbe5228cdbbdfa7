/*
 * Checks which devotional entry the service gives for a local day: lamps rotate from Monday to
 * Saturday, built-in items take the Sundays, and each sequence has its own stored pointer and
 * date. The functions ending in _data fill tables, and the test of the same name runs once per
 * row. Tests of a whole entry write the lamp and stage indexes into an IndexFolder, give its path
 * to a TestPlatform, set that platform's clock and wait for today(). Loaded indexes outlive a
 * platform, so init() has to drop them before each run.
 */
#include "services/devotional_service.h"
#include "services/asset_paths.h"
#include "services/storage_keys.h"
#include "test_platform.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

class TestDevotionalService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void advanceDailyIndex_data();
    void advanceDailyIndex();
    void sourceLabel_data();
    void sourceLabel();
    void lampFromJson_data();
    void lampFromJson();

    void weekdaysAndSundaysKeepSeparateSequences();
    void sundayItemIsServedWhole();
    void sundayNeedsNoAsset();
    void dayIsTheLocalOne();
    void noLampsGivesTheFallback_data();
    void noLampsGivesTheFallback();
    void malformedIndexFailsAndKeepsNothing_data();
    void malformedIndexFailsAndKeepsNothing();
    void loadedIndexesAreKeptForTheRun();
    void sampleIndexesServeEveryLamp();
};

namespace {

// Three distinct references, so the reference served tells which index was picked. The lamps also
// differ in their explanation: one has text, one is empty and one lacks the member.
const QByteArray kThreeLamps = R"({"lamps":[
    {"stage":"stage_01","section":"1.1","ref":"创世记 12:1","text":"你要离开本地。","interp":"出发。"},
    {"stage":"stage_03","section":"3.2","ref":"诗篇 119:105","text":"你的话是我脚前的灯。","interp":""},
    {"stage":"stage_07","section":"7.4","ref":"马可福音 6:31","text":"你们来，同我暂且去歇一歇。"}]})";
// One stage for each way a label gets its middle part: a theme, an empty theme with a bar in the
// title, and no theme at all.
const QByteArray kStages = R"({"stages":{
    "stage_01":{"title":"起程｜离开本地","theme":"呼召"},
    "stage_03":{"title":"守望｜灯","theme":""},
    "stage_07":{"title":"安息的节律"}}})";

// Text without an offset is read as local time, so the result depends on the TZ set in
// initTestCase().
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A content folder holding the two indexes (either left out when null).
class IndexFolder
{
public:
    IndexFolder(const QByteArray &lamps, const QByteArray &stages)
    {
        // Both files go through write(), so a test can later replace or delete one index without
        // making a new folder.
        write(AssetPaths::lamps(), lamps);
        write(AssetPaths::stagesIndex(), stages);
    }
    // Null and empty content differ here: a null array leaves no file at all, while an empty but
    // non-null one would leave a file of zero bytes. A failing QVERIFY returns from this helper
    // only, not from the test that called it.
    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir.path() + '/' + relative;
        // The old file goes first, so that null content also deletes an index written earlier;
        // loadedIndexesAreKeptForTheRun relies on this to take the stages away.
        QFile::remove(path);
        if (content.isNull())
            return;
        // The relative path may name subfolders, and opening a file for writing doesn't create
        // them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString path() const { return m_dir.path(); }

private:
    // Deletes the folder when it is destroyed. The tests declare the IndexFolder before the
    // TestPlatform, so the folder outlives the platform that reads from it.
    QTemporaryDir m_dir;
};

// The clock must be set before the call, because today() takes its day from the platform.
// waitFor() runs an event loop until the coroutine has finished, which lets the tests read as
// plain sequential code.
DevotionalService::Today todayAt(TestPlatform &platform, const QString &when)
{
    platform.clock().set(local(when));
    return QCoro::waitFor(DevotionalService::today());
}

// Puts the service's error into the returned text, so that a failed load shows its reason in the
// QCOMPARE output instead of dereferencing an empty entry.
QString servedRef(TestPlatform &platform, const QString &when)
{
    const DevotionalService::Today today = todayAt(platform, when);
    return today.entry ? today.entry->shownReference() : QStringLiteral("<failed: %1>").arg(today.error);
}

} // namespace

void TestDevotionalService::initTestCase()
{
    // A zone far from UTC, so that a day taken from the wrong clock shows.
    qputenv("TZ", "Asia/Shanghai");
    // Makes the C library take over the new TZ value; changing the environment alone need not
    // affect a zone it has already read.
    tzset();
}

// Qt Test calls this before every test function and every data row. Without it, a row would be
// answered from the indexes of an earlier row's folder.
void TestDevotionalService::init()
{
    DevotionalService::forgetLoadedIndexes();
}

// Each row gives the stored pointer and day, the number of lamps and the time of the request, then
// the index served and what is stored afterwards. The served index and the stored pointer are
// separate columns because they can differ.
void TestDevotionalService::advanceDailyIndex_data()
{
    QTest::addColumn<QVariant>("storedPtr");
    QTest::addColumn<QVariant>("storedDay");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("ptrAfter");
    QTest::addColumn<QVariant>("dayAfter");

    // An invalid variant stands for a key that isn't stored; the test then skips the write.
    const QVariant none;
    auto ptr = [](qint64 value) { return QVariant(value); };
    const QVariant march4("2026-3-4");
    // A missing pointer counts as 0 and the step comes before serving, so the first request gives
    // (0 + 1) % 3 = 1 and not lamp 0.
    QTest::newRow("first request ever") << none << none << 3 << "2026-03-04 10:00" << 1 << 1LL << march4;
    QTest::newRow("same day again, late evening")
        << ptr(1) << march4 << 3 << "2026-03-04 23:59" << 1 << 1LL << march4;
    QTest::newRow("next day, just after midnight")
        << ptr(1) << QVariant("2026-3-3") << 3 << "2026-03-04 00:00" << 2 << 2LL << march4;
    // Missed days aren't caught up: twelve days after 20 February the pointer still goes from 1 to
    // 2.
    QTest::newRow("several days later, one step")
        << ptr(1) << QVariant("2026-2-20") << 3 << "2026-03-04 10:00" << 2 << 2LL << march4;
    QTest::newRow("wraps after the last") << ptr(2) << QVariant("2026-3-3") << 3 << "2026-03-04 10:00"
                                          << 0 << 0LL << march4;
    QTest::newRow("one lamp") << ptr(0) << QVariant("2026-3-3") << 1 << "2026-03-04 10:00" << 0 << 0LL << march4;
    // On the same day only the served index is brought into range: 5 becomes 2, the last of three
    // lamps, while the stored pointer stays 5.
    QTest::newRow("fewer lamps, same day: limited") << ptr(5) << march4 << 3 << "2026-03-04 10:00"
                                                   << 2 << 5LL << march4;
    // A new day steps from the stored value itself: (5 + 1) % 3 = 0, and this time the reduced
    // value is stored.
    QTest::newRow("fewer lamps, next day: moves in the new range")
        << ptr(5) << QVariant("2026-3-3") << 3 << "2026-03-04 10:00" << 0 << 0LL << march4;
    QTest::newRow("more lamps, next day") << ptr(2) << QVariant("2026-3-3") << 10 << "2026-03-04 10:00"
                                          << 3 << 3LL << march4;
    // In C++ the remainder of a negative number is negative or zero: (-5 + 1) % 3 is -1. The
    // result has to be shifted into 0..2, which gives 2.
    QTest::newRow("negative pointer moves to a non-negative one")
        << ptr(-5) << QVariant("2026-3-3") << 3 << "2026-03-04 10:00" << 2 << 2LL << march4;
    // Adding 1 before reducing would overflow a signed 64-bit value, so the pointer has to be
    // reduced first: 0 modulo 7, then one step to 1.
    QTest::newRow("largest pointer does not overflow")
        << ptr(std::numeric_limits<qint64>::max()) << QVariant("2026-3-3") << 7 << "2026-03-04 10:00"
        << 1 << 1LL << march4; // 2^63 - 1 is a multiple of 7
    QTest::newRow("day written without leading zeros")
        << ptr(0) << none << 3 << "2027-01-05 08:00" << 1 << 1LL << QVariant("2027-1-5");
    // Days are compared as stored text, not as dates: "2027-01-05" differs from "2027-1-5", so the
    // pointer moves although the calendar day is the same. The day is then rewritten in the short
    // form.
    QTest::newRow("day with leading zeros is another day")
        << ptr(1) << QVariant("2027-01-05") << 3 << "2027-01-05 08:00" << 2 << 2LL << QVariant("2027-1-5");
    QTest::newRow("day stored as a number is another day")
        << ptr(1) << QVariant(qint64(20260304)) << 3 << "2026-03-04 10:00" << 2 << 2LL << march4;
    // With a count of 0 there is no valid remainder to take. The index is 0, and both stored
    // values stay as they were, even though the day has changed.
    QTest::newRow("no lamps: nothing moves") << ptr(1) << QVariant("2026-3-3") << 0 << "2026-03-04 10:00"
                                             << 0 << 1LL << QVariant("2026-3-3");
}

// Stores the row's starting state, makes one request, then checks the returned index and both
// stored values.
void TestDevotionalService::advanceDailyIndex()
{
    QFETCH(QVariant, storedPtr);
    QFETCH(QVariant, storedDay);
    QFETCH(int, count);
    QFETCH(QString, now);
    QFETCH(int, index);
    QFETCH(qint64, ptrAfter);
    QFETCH(QVariant, dayAfter);

    TestPlatform platform;
    const auto &pointer = PreferenceKeys::devotionalIndex;
    const auto &day = PreferenceKeys::devotionalDate;
    if (storedPtr.isValid())
        QVERIFY(platform.preferences().setValue(pointer.name, storedPtr));
    if (storedDay.isValid())
        QVERIFY(platform.preferences().setValue(day.name, storedDay));

    QCOMPARE(DevotionalService::advanceDailyIndex(pointer, day, count, local(now)), index);
    // Read through the key's own lookup, which gives an optional, so a pointer that was never
    // written fails the comparison instead of passing as 0.
    QCOMPARE(pointer.find(platform.preferences()), std::optional<qint64>(ptrAfter));
    // Compared as a raw variant, so an unchanged or missing day is checked as it is stored.
    QCOMPARE(platform.preferences().value(day.name), dayAfter);
}

// A label has three parts: the stage number without leading zeros, the theme or else the title up
// to the full-width bar, and the section.
void TestDevotionalService::sourceLabel_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("theme present") << "stage_01" << "第1程 · 呼召 · 3.1";
    QTest::newRow("empty theme: title before the bar") << "stage_03" << "第3程 · 守望 · 3.1";
    QTest::newRow("no theme, title without a bar") << "stage_07" << "第7程 · 安息的节律 · 3.1";
    // An unknown stage isn't an error: the middle part stays empty and its separators remain,
    // hence the two spaces between the dots.
    QTest::newRow("stage missing from the index") << "stage_12" << "第12程 ·  · 3.1";
    QTest::newRow("stage id without digits") << "stage_x" << "第程 ·  · 3.1";
    QTest::newRow("empty stage id") << "" << "第程 ·  · 3.1";
    // The number comes from the digits of the id, so "05" gives 5 without the usual prefix.
    QTest::newRow("stage id without the prefix") << "05" << "第5程 ·  · 3.1";
}

void TestDevotionalService::sourceLabel()
{
    QFETCH(QString, stage);
    QFETCH(QString, expected);
    const StageIndex stages{
        {"stage_01", QJsonObject{{"title", "起程｜离开本地"}, {"theme", "呼召"}}},
        {"stage_03", QJsonObject{{"title", "守望｜灯"}, {"theme", ""}}},
        {"stage_07", QJsonObject{{"title", "安息的节律"}}},
        {"stage_x", QJsonObject{}},
    };
    LampEntry lamp;
    lamp.stage = stage;
    lamp.section = "3.1";
    QCOMPARE(DevotionalService::sourceLabel(lamp, stages), expected);
}

// The fields column lists stage, section, ref, text and interp in that order. It is empty for rows
// that must fail, where it isn't compared.
void TestDevotionalService::lampFromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("all members") << QByteArray(R"({"stage":"stage_02","section":"2.1","ref":"r","text":"t","interp":"i"})")
                                 << true << QStringList{"stage_02", "2.1", "r", "t", "i"};
    // Absent and null members both become empty strings, and an unknown member is ignored whatever
    // its type.
    QTest::newRow("absent and null members are empty") << QByteArray(R"({"ref":"r","interp":null,"extra":5})")
                                                       << true << QStringList{"", "", "r", "", ""};
    // A section written without quotes is a JSON number. It is refused and not converted to text.
    QTest::newRow("number member") << QByteArray(R"({"section":3.1})") << false << QStringList();
    QTest::newRow("object member") << QByteArray(R"({"text":{"zh":"t"}})") << false << QStringList();
}

void TestDevotionalService::lampFromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(QStringList, fields);
    QString error;
    const std::optional<LampEntry> lamp = LampEntry::fromJson(QJsonDocument::fromJson(json).object(), &error);
    QCOMPARE(lamp.has_value(), ok);
    if (lamp)
        QCOMPARE((QStringList{lamp->stage, lamp->section, lamp->ref, lamp->text, lamp->interp}), fields);
    else
        QVERIFY(error.contains("is not a string"));
}

// Follows one store through several days to show that a Sunday leaves the weekday pointer alone
// and the other way round. The weekday pointer goes 1, 2, 0 and the Sunday pointer 1, 2.
void TestDevotionalService::weekdaysAndSundaysKeepSeparateSequences()
{
    IndexFolder content(kThreeLamps, kStages);
    TestPlatform platform({content.path()});
    QCOMPARE(servedRef(platform, "2026-03-07 09:00"), QString("诗篇 119:105")); // Saturday, first ever
    QCOMPARE(servedRef(platform, "2026-03-07 22:00"), QString("诗篇 119:105"));
    QCOMPARE(servedRef(platform, "2026-03-08 09:00"), QString("马太福音 18:20")); // Sunday item 1
    // The Sunday request just made left the weekday date at Saturday.
    QCOMPARE(platform.preferences().string(PreferenceKeys::devotionalDate.name), std::optional<QString>("2026-3-7"));
    QCOMPARE(servedRef(platform, "2026-03-09 09:00"), QString("马可福音 6:31"));  // Monday
    QCOMPARE(servedRef(platform, "2026-03-15 09:00"), QString("诗篇 133:1"));     // next Sunday, item 2
    // A Wednesday, nine days after the last weekday request, yet one step only: (2 + 1) % 3 = 0.
    QCOMPARE(servedRef(platform, "2026-03-18 09:00"), QString("创世记 12:1"));    // wrapped
    QCOMPARE(platform.preferences().integer(PreferenceKeys::devotionalIndex.name), std::optional<qint64>(0));
    QCOMPARE(platform.preferences().integer(PreferenceKeys::sundayIndex.name), std::optional<qint64>(2));
    QCOMPARE(platform.preferences().string(PreferenceKeys::sundayDate.name), std::optional<QString>("2026-3-15"));

    // The second request on 18 March, so the pointer stays at 0 and the first lamp comes back, now
    // checked field by field.
    const DevotionalService::Today monday = todayAt(platform, "2026-03-18 12:00");
    QVERIFY(monday.entry);
    QVERIFY(!monday.entry->isSunday);
    QCOMPARE(monday.entry->title, QString("创世记 12:1"));
    QCOMPARE(monday.entry->sourceLabel, QString("第1程 · 呼召 · 1.1"));
    QCOMPARE(monday.entry->shownVerse(), QString("你要离开本地。"));
    QCOMPARE(monday.entry->shownExplanation(), QString("出发。"));
}

void TestDevotionalService::sundayItemIsServedWhole()
{
    TestPlatform platform;
    // Pointer 5 without a stored day counts as a new day, so the request steps to item 6, the last
    // one.
    platform.preferences().setInteger(PreferenceKeys::sundayIndex.name, 5);
    const DevotionalService::Today today = todayAt(platform, "2026-03-08 07:00");
    QVERIFY(today.entry);
    const DevotionalEntry &entry = *today.entry;
    QVERIFY(entry.isSunday);
    QVERIFY(!entry.lamp);
    QCOMPARE(entry.ref, QString("周日寄语"));
    QCOMPARE(entry.text, QString("安息日，是神设立的礼物。放下工作，走进会众，去见那位活的主，也见他的百姓。"));
    QCOMPARE(entry.note, QString("今天不读亮光经文——去线下聚会，让神透过他的百姓对你说话。"));
    QCOMPARE(entry.sourceLabel, QString("周日 · 去线下见面"));
    QCOMPARE(entry.title, QString("周日：去线下，见肢体"));
    // After item 6 comes item 0.
    QCOMPARE(servedRef(platform, "2026-03-15 07:00"), QString("希伯来书 10:25"));
}

// Sunday items come from the program itself, so an empty folder is enough for them. The Monday
// after shows that the same folder does fail for a lamp.
void TestDevotionalService::sundayNeedsNoAsset()
{
    IndexFolder empty{QByteArray(), QByteArray()};
    TestPlatform platform({empty.path()});
    QCOMPARE(servedRef(platform, "2026-03-08 07:00"), QString("马太福音 18:20"));
    // Has to be registered before the call that logs the warning. The test also fails if the
    // warning never comes, so this line checks the logging as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading the lamps: "));
    QVERIFY(!todayAt(platform, "2026-03-09 07:00").entry);
}

void TestDevotionalService::dayIsTheLocalOne()
{
    IndexFolder content(kThreeLamps, kStages);
    TestPlatform platform({content.path()});
    // Saturday 23:30 in UTC is already Sunday morning here.
    platform.clock().set(QDateTime(QDate(2026, 3, 7), QTime(23, 30), Qt::UTC));
    // Shanghai is eight hours ahead of UTC, so the clock reads Sunday 07:30 there. The UTC date
    // would have given a weekday lamp and the day 2026-3-7.
    const DevotionalService::Today today = QCoro::waitFor(DevotionalService::today());
    QVERIFY(today.entry && today.entry->isSunday);
    QCOMPARE(platform.preferences().string(PreferenceKeys::sundayDate.name), std::optional<QString>("2026-3-8"));
}

// A lamp list that is absent, null or empty counts as having no lamps, not as a malformed file.
void TestDevotionalService::noLampsGivesTheFallback_data()
{
    QTest::addColumn<QByteArray>("lamps");
    QTest::newRow("lamps absent") << QByteArray(R"({"version":1})");
    QTest::newRow("lamps null") << QByteArray(R"({"lamps":null})");
    QTest::newRow("lamps empty") << QByteArray(R"({"lamps":[]})");
}

// The fallback is a normal entry without a lamp and without a source label. It must not touch the
// stored pointer or day, so the rotation starts as usual once lamps exist.
void TestDevotionalService::noLampsGivesTheFallback()
{
    QFETCH(QByteArray, lamps);
    IndexFolder content(lamps, QByteArray()); // the stages are not needed
    TestPlatform platform({content.path()});
    const DevotionalService::Today today = todayAt(platform, "2026-03-04 10:00");
    QVERIFY(today.entry);
    QVERIFY(!today.entry->isSunday);
    QVERIFY(!today.entry->lamp);
    QCOMPARE(today.entry->shownReference(), QString("诗篇 23:1"));
    QCOMPARE(today.entry->shownVerse(), QString("耶和华是我的牧者，我必不至缺乏。"));
    QCOMPARE(today.entry->shownExplanation(), QString("亮光经文暂未加载，请稍后再来。"));
    QCOMPARE(today.entry->sourceLabel, QString());
    QCOMPARE(today.entry->title, QString("今日亮光"));
    QVERIFY(!platform.preferences().contains(PreferenceKeys::devotionalIndex.name));
    QVERIFY(!platform.preferences().contains(PreferenceKeys::devotionalDate.name));
}

// pointerMoved tells on which side of the pointer step a fault is met: a bad lamp index stops the
// request before the step, a bad stage index only after it.
void TestDevotionalService::malformedIndexFailsAndKeepsNothing_data()
{
    QTest::addColumn<QByteArray>("lamps");
    QTest::addColumn<QByteArray>("stages");
    QTest::addColumn<bool>("pointerMoved");
    const QByteArray missing;
    QTest::newRow("lamps missing") << missing << kStages << false;
    QTest::newRow("lamps not JSON") << QByteArray(R"({"lamps":[)") << kStages << false;
    QTest::newRow("lamps top level an array") << QByteArray("[]") << kStages << false;
    QTest::newRow("lamps an object") << QByteArray(R"({"lamps":{"a":{}}})") << kStages << false;
    // One bad element rejects the whole list, even though the first lamp is sound.
    QTest::newRow("lamp not an object") << QByteArray(R"({"lamps":[{"ref":"a"},"b"]})") << kStages << false;
    QTest::newRow("lamp null") << QByteArray(R"({"lamps":[null]})") << kStages << false;
    QTest::newRow("lamp member a number") << QByteArray(R"({"lamps":[{"ref":"a"},{"section":3.1}]})") << kStages
                                          << false;
    QTest::newRow("stages missing") << kThreeLamps << missing << true;
    QTest::newRow("stages not JSON") << kThreeLamps << QByteArray("stages") << true;
    QTest::newRow("stages top level an array") << kThreeLamps << QByteArray("[{}]") << true;
    QTest::newRow("stages an array") << kThreeLamps << QByteArray(R"({"stages":[]})") << true;
    QTest::newRow("stage a text") << kThreeLamps << QByteArray(R"({"stages":{"stage_03":"x"}})") << true;
    // No lamp in kThreeLamps uses stage_09, so this shows that the whole stage index is checked
    // and not just the stage being served.
    QTest::newRow("theme a number") << kThreeLamps << QByteArray(R"({"stages":{"stage_09":{"theme":9}}})") << true;
    QTest::newRow("title a boolean") << kThreeLamps << QByteArray(R"({"stages":{"stage_09":{"title":true}}})")
                                     << true;
}

void TestDevotionalService::malformedIndexFailsAndKeepsNothing()
{
    QFETCH(QByteArray, lamps);
    QFETCH(QByteArray, stages);
    QFETCH(bool, pointerMoved);
    IndexFolder content(lamps, stages);
    TestPlatform platform({content.path()});

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading the (lamps|stages): "));
    const DevotionalService::Today failed = todayAt(platform, "2026-03-04 10:00");
    QVERIFY(!failed.entry);
    QVERIFY(!failed.error.isEmpty());
    QCOMPARE(platform.preferences().contains(PreferenceKeys::devotionalIndex.name), pointerMoved);

    // Once the content is sound, the next request loads it: nothing bad was kept.
    content.write(AssetPaths::lamps(), kThreeLamps);
    // Replaces the faulty or missing stage index; from here on both files are valid.
    content.write(AssetPaths::stagesIndex(), kStages);
    platform.restart(); // the asset source keeps texts it has read; the service must not
    // The same reference is right for both kinds of row: a pointer already moved to 1 stays there
    // on the same day, and a missing one steps from 0 to 1.
    QCOMPARE(servedRef(platform, "2026-03-04 11:00"), QString("诗篇 119:105"));
}

// Once loaded, the indexes are served from memory for as long as the process runs, even after the
// files change and the platform restarts.
void TestDevotionalService::loadedIndexesAreKeptForTheRun()
{
    IndexFolder content(kThreeLamps, kStages);
    TestPlatform platform({content.path()});
    QCOMPARE(servedRef(platform, "2026-03-04 10:00"), QString("诗篇 119:105"));

    content.write(AssetPaths::lamps(), "broken");
    // A null array deletes the stage index, so the label checked below can only come from the copy
    // in memory.
    content.write(AssetPaths::stagesIndex(), QByteArray());
    platform.restart();
    const DevotionalService::Today kept = todayAt(platform, "2026-03-05 10:00");
    QVERIFY(kept.entry);
    QCOMPARE(kept.entry->sourceLabel, QString("第7程 · 安息的节律 · 7.4"));

    // Dropping the copies makes the same request on the same day read the broken lamp file and
    // fail.
    DevotionalService::forgetLoadedIndexes();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading the lamps: "));
    QVERIFY(!todayAt(platform, "2026-03-05 10:00").entry);
}

// Checks the content that ships with the program, not the service's logic: each lamp needs a
// reference, a verse and a complete label.
void TestDevotionalService::sampleIndexesServeEveryLamp()
{
    TestPlatform platform; // the built-in sample handbook
    QString error;
    const std::optional<QList<LampEntry>> lamps = DevotionalService::loadLamps(&error);
    QVERIFY2(lamps, qPrintable(error));
    const std::optional<StageIndex> stages = DevotionalService::loadStages(&error);
    QVERIFY2(stages, qPrintable(error));
    QVERIFY(lamps->size() > 1);
    // Accepts stage numbers 1 to 24 without a leading zero and a middle part that isn't empty. A
    // lamp whose stage is missing from the index leaves that part empty and fails here.
    static const QRegularExpression label(QStringLiteral("^第([1-9]|1[0-9]|2[0-4])程 · [^ ]+ · \\S+$"));
    for (const LampEntry &lamp : *lamps) {
        // Names the lamp in the failure message, since the loop has no data row to identify it.
        const QString where = lamp.stage + ' ' + lamp.section + ' ' + lamp.ref;
        QVERIFY2(!lamp.ref.isEmpty() && !lamp.text.isEmpty(), qPrintable(where));
        const QString shown = DevotionalService::sourceLabel(lamp, *stages);
        QVERIFY2(label.match(shown).hasMatch(), qPrintable(where + ": " + shown));
    }
}

// Starts a core application without a GUI. The .moc include below is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestDevotionalService)
#include "tst_devotional_service.moc"
