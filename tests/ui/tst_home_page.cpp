/*
 * Loads the main screen in a real window, drives it with clicks and resizes, and reads back
 * labels, pages and the home page's state object. Marks and settings travel through the
 * preferences of Platform::current(): storeMarks writes the record, and the page turns it into the
 * banner's stage and streak. A TestPlatform therefore has to stand before at(), storeMarks() or
 * loadHome() is called. Pages are pushed and data is read asynchronously, so checks that follow a
 * click or a resize mostly wait with QTRY macros instead of comparing at once.
 */
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "ui/pages/home_page_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

using namespace PageFixture;

// Each test makes its own platform and engine. The engine is declared after the platform and so is
// destroyed before it, which keeps the platform in place while the pages are torn down.
class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void banner_data();
    void banner();
    void showsTheContentIndex();
    void missingIndexShowsDefaults();
    void stageCardOpensTheStage();
    void returningKeepsThePageAndShowsNewMarks();
    void prefaceAndConclusionCardsOpenTheirPages();
    void gridFollowsTheWindow();
};

namespace {

// Milliseconds since the epoch for a full hour, local time, on a day counted from the platform
// clock's today: at(-1, 9) is nine o'clock yesterday.
qint64 at(int dayOffset, int hour)
{
    const QDateTime now = Platform::current().clock().now();
    return QDateTime(now.date().addDays(dayOffset), QTime(hour, 0)).toMSecsSinceEpoch();
}

// Replaces the whole record instead of adding to it, so marks that should survive must be passed
// again. The record is one compact JSON object in a single preference, from mark key to time in
// milliseconds. A failed QVERIFY leaves just this helper; the calling test runs on, though it is
// already marked as failed.
void storeMarks(const QVariantMap &marks)
{
    QJsonObject record;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        record.insert(it.key(), it.value().toLongLong());
    QVERIFY(Platform::current().preferences().setString(
        PreferenceKeys::readMap.name, QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))));
}

// Null when there is no home page on screen, for instance while another tab is open, so callers
// can also use it to ask whether the page exists.
HomePageState *homeState(QQuickWindow *window)
{
    QQuickItem *home = find(window, "homePage");
    return home ? home->property("homeState").value<HomePageState *>() : nullptr;
}

// Gives the window once the index has been read and the progress is known, so tests can compare
// labels straight away. Failure comes back as null because QVERIFY cannot be used in a function
// that returns a value; callers check the window themselves.
QQuickWindow *loadHome(QQmlApplicationEngine &engine)
{
    // Offline: the main screen's login refresh then stays off the network.
    Platform::current().preferences().setString(PreferenceKeys::apiBaseUrl.name, QString());
    QQuickWindow *window = load(engine, "MainPage");
    if (!window || !homeState(window))
        return nullptr;
    HomePageState *state = homeState(window);
    // Two separate waits in one: the stage cards depend on the index, the banner on the progress,
    // and either may be ready first.
    if (!QTest::qWaitFor([&] { return !state->loading() && state->progressReady(); }))
        return nullptr;
    return window;
}

[[nodiscard]] bool clickTab(QQuickWindow *window, int index)
{
    return click(window, find(window, QStringLiteral("tab%1").arg(index)));
}

// Goes back through the header of the top page, then waits for the window to settle. Which page is
// on top afterwards is left to the caller to check.
void goBack(QQuickWindow *window)
{
    QObject *bar = topPage(window)->property("header").value<QObject *>();
    QVERIFY(bar);
    QMetaObject::invokeMethod(bar, "back");
    QVERIFY(settled(window));
}

} // namespace

void TestHomePage::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestHomePage::banner_data()
{
    // The map's values are day offsets, not times: 0 is today, -1 yesterday. banner() turns them
    // into times when it runs, since the platform clock is not there yet when the rows are built.
    QTest::addColumn<QVariantMap>("marks");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("streak");
    QTest::newRow("no marks") << QVariantMap() << "启程" << "今日启程，走向旷野" << "连续 0 天";
    // Stage 12 was marked yesterday and stage 5 today, yet 12 is shown: the highest number counts,
    // not the latest mark.
    QTest::newRow("stages 5 and 12, today and yesterday")
        << QVariantMap{{"stage_05.5.1", 0}, {"stage_12.12.1", -1}} << "第 12 程" << "你读到这里" << "连续 2 天";
    // The key lacks the stage_ prefix, so it gives no stage, but its day still counts for the
    // streak. A run that ended yesterday is not yet broken.
    QTest::newRow("only a fallback key, yesterday")
        << QVariantMap{{"03.3.1", -1}} << "启程" << "今日启程，走向旷野" << "连续 1 天";
}

void TestHomePage::banner()
{
    QFETCH(QVariantMap, marks);
    TestPlatform platform;
    QVariantMap times;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        times.insert(it.key(), at(it.value().toInt(), 9));
    // Stored before the page is loaded, so the first summary already includes the marks.
    storeMarks(times);

    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    QVERIFY(find(window, "progressBanner")->isVisible());
    QTEST(text(window, "bannerStage"), "stage");
    QTEST(text(window, "bannerStageCaption"), "caption");
    QTEST(text(window, "bannerStreak"), "streak");
    // The verse changes with the day, so only its presence is checked here.
    QVERIFY(!text(window, "bannerVerse").isEmpty());
}

void TestHomePage::showsTheContentIndex()
{
    AssetFolder assets;
    // Three entries for three cases: a complete one with its count as text, one without id or
    // number and with a fractional count, and one whose number is not a digit.
    QVERIFY(assets.write("index.json", R"({
        "title": "行者手册", "subtitle": "二十四程同行", "version": "v1.8",
        "stages": [
            {"id": "stage_01", "number": 1, "title": "起初的呼召", "subtitle": "源头",
             "section_count": "8", "stage_persp": "托付", "theme": "呼召"},
            {"title": "无名", "section_count": 8.5},
            {"id": "stage_03", "number": "三", "title": "受托的管家"}
        ]})"));
    TestPlatform platform({assets.path()});
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    QObject *bar = find(window, "homePage")->property("header").value<QObject *>();
    QCOMPARE(bar->property("title").toString(), QStringLiteral("行者手册"));
    QCOMPARE(bar->property("subtitle").toString(), QStringLiteral("二十四程同行"));
    QVERIFY(find(window, "versionLabel")->isVisible());
    QCOMPARE(text(window, "versionLabel"), QStringLiteral("v1.8"));
    QCOMPARE(text(window, "stageCountLabel"), QStringLiteral("共3程"));

    QQuickItem *first = find(window, "stageCard_stage_01");
    QVERIFY(first);
    QCOMPARE(first->property("number").toString(), QStringLiteral("1"));
    QCOMPARE(first->property("title").toString(), QStringLiteral("起初的呼召"));
    QCOMPARE(first->property("subtitle").toString(), QStringLiteral("源头"));
    // The line shows one less than section_count: "8" gives 7. The perspective follows after a
    // dot.
    QCOMPARE(first->property("meta").toString(), QStringLiteral("共7里路 · 托付"));
    QQuickItem *second = find(window, "stageCard_02");
    QVERIFY(second);
    QCOMPARE(second->property("number").toString(), QStringLiteral("2"));
    // 8.5 is not a whole number and counts as 0 instead of being rounded. Without a perspective
    // the dot is left out as well.
    QCOMPARE(second->property("meta").toString(), QStringLiteral("共0里路"));
    QCOMPARE(find(window, "stageCard_stage_03")->property("number").toString(), QStringLiteral("三"));

    // The entry without an id opens the stage page with its position as the id.
    scrollTo(find(window, "homeScroller"), second);
    QVERIFY(click(window, second));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("stagePage"));
    QCOMPARE(topPage(window)->property("stageId").toString(), QStringLiteral("02"));
}

void TestHomePage::missingIndexShowsDefaults()
{
    // An empty folder stands in for the assets, so there is no index.json to read.
    QTemporaryDir noAssets;
    TestPlatform platform({noAssets.path()});
    HomePageState bare;
    QVERIFY(bare.loading());          // nothing is read before the page is on screen
    // Loading has to end even when nothing was found, or loadHome below would wait in vain.
    QTRY_VERIFY(!bare.loading());

    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    QObject *bar = find(window, "homePage")->property("header").value<QObject *>();
    QCOMPARE(bar->property("title").toString(), QStringLiteral("Solvane"));
    QCOMPARE(bar->property("subtitle").toString(), QString());
    QVERIFY(!find(window, "versionLabel")->isVisible());
    QCOMPARE(text(window, "stageCountLabel"), QStringLiteral("共0程"));
    QVERIFY(!find(window, "stageCard_stage_01"));
    QVERIFY(find(window, "progressBanner")->isVisible());
    QVERIFY(find(window, "prefaceCard")->isVisible());
    QVERIFY(find(window, "conclusionCard")->isVisible());
}

void TestHomePage::stageCardOpensTheStage()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    QQuickItem *card = find(window, "stageCard_stage_03");
    QVERIFY(card);
    scrollTo(find(window, "homeScroller"), card);
    QVERIFY(click(window, card));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("stagePage"));
    QCOMPARE(topPage(window)->property("stageId").toString(), QStringLiteral("stage_03"));
    // The whole entry goes on, keys the home page does not read included.
    const QVariantMap stage = topPage(window)->property("stage").toMap();
    QCOMPARE(stage.value("id").toString(), QStringLiteral("stage_03"));
    // guide is a key that no card shows; finding it proves the entry was handed on whole.
    QVERIFY(stage.contains("guide"));
}

void TestHomePage::returningKeepsThePageAndShowsNewMarks()
{
    TestPlatform platform;
    storeMarks({{"stage_05.5.1", at(0, 8)}});
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    // A QPointer turns null when its object is destroyed, which shows below whether the page was
    // kept or built anew.
    QPointer<HomePageState> first = homeState(window);

    QVERIFY(click(window, find(window, "prefaceCard")));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("prefacePage"));
    // Covered only once the push has finished: a reader cannot mark anything sooner.
    QTRY_VERIFY(!find(window, "mainPage")->isVisible());
    storeMarks({{"stage_05.5.1", at(0, 8)}, {"stage_20.20.1", at(0, 9)}});
    goBack(window);
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("mainPage"));
    // The same object as before: a pushed page covers the home page without destroying it.
    QCOMPARE(homeState(window), first.data());
    // The marks made while the home page was covered show as soon as it is back.
    QTRY_COMPARE(text(window, "bannerStage"), QStringLiteral("第 20 程"));

    // Stage 20 is gone from the record again. Changing the tab, unlike pushing a page, destroys
    // the home page, so the one built on return must read the record afresh and show stage 5.
    storeMarks({{"stage_05.5.1", at(0, 8)}});
    QVERIFY(clickTab(window, 1));
    QTRY_VERIFY(!first);
    QVERIFY(clickTab(window, 0));
    // The new state object appears before its progress is read, so both are awaited before the
    // label is compared.
    QTRY_VERIFY(homeState(window) && homeState(window)->progressReady());
    QCOMPARE(text(window, "bannerStage"), QStringLiteral("第 5 程"));
}

void TestHomePage::prefaceAndConclusionCardsOpenTheirPages()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    QVERIFY(click(window, find(window, "prefaceCard")));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("prefacePage"));
    goBack(window);
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("mainPage"));

    QQuickItem *card = find(window, "conclusionCard");
    scrollTo(find(window, "homeScroller"), card);
    QVERIFY(click(window, card));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("conclusionPage"));
}

void TestHomePage::gridFollowsTheWindow()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadHome(engine);
    QVERIFY(window);
    HomePageState *state = homeState(window);
    QQuickItem *grid = find(window, "stageGrid");
    QQuickItem *card = find(window, "stageCard_stage_01");

    window->resize(1000, 800);
    QTRY_COMPARE(state->sideMargin(), 120.0);
    QCOMPARE(state->columns(), 5);
    QTRY_COMPARE(grid->property("columns").toInt(), 5);
    // Five cards and four gaps of 6 fill 1000 - 2 * 120 = 760, which makes each card 147.2 wide.
    QCOMPARE(card->width() * 5 + 6 * 4, 760.0);

    window->resize(500, 800);
    QTRY_COMPARE(state->columns(), 3);
    QTRY_COMPARE(state->sideMargin(), 12.0);
    // Three cards and two gaps fill 500 - 2 * 12 = 476, so a card is about 154.7 wide and, at 1.9,
    // about 81.4 high.
    QTRY_COMPARE(card->width() * 3 + 6 * 2, 476.0);
    QCOMPARE(card->height(), card->width() / 1.9); // 8 short rows: the shape is clamped
}

QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
