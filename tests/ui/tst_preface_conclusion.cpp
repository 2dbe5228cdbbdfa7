/*
 * Checks what the preface and conclusion show when their JSON is good, odd, broken or absent. Each
 * test first builds a TestPlatform, mostly on a temporary asset folder, and only then the page
 * state or QML engine that reads from it. The state tests wait for loading to end and look at
 * titles, texts and section lists; the page tests load the QML page and look up items by name. The
 * two pages treat absent content differently: the preface reports a failure, the conclusion falls
 * back to fixed cards.
 */
#include "page_fixture.h"
#include "test_platform.h"
#include "ui/pages/conclusion_page_state.h"
#include "ui/pages/preface_page_state.h"

#include <QTemporaryDir>

using namespace PageFixture;

class TestPrefaceConclusion : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name, once, before the first test.
    void initTestCase();

    void unreadablePrefaceFails_data();
    void unreadablePrefaceFails();
    void prefaceSectionsTakeTheLookOfTheirKind();
    void prefacePageShowsFailureOrContent();

    void conclusionKeepsOnlyClosingWords();
    void missingConclusionShowsTheFixedCards();
};

namespace {

// Loading must still be under way when the state has just been built, then end while QTRY_VERIFY
// runs the event loop. The function returns void because these macros leave it with a plain
// return.
template<typename State>
void waitUntilLoaded(State &state)
{
    QVERIFY(state.loading());
    QTRY_VERIFY(!state.loading());
}

QVariantMap section(const QVariantList &sections, int i)
{
    // value() gives an empty variant for an index out of range, so a list that is too short makes
    // a comparison fail instead of stopping the program.
    return sections.value(i).toMap();
}

} // namespace

void TestPrefaceConclusion::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestPrefaceConclusion::unreadablePrefaceFails_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty content stands for no file at all: the test then skips the write and leaves the folder
    // empty.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{\"title\": ");
    // This is valid JSON, but the top level has to be an object, so it fails like the broken one.
    QTest::newRow("an array") << QByteArray("[{\"title\": \"前言\"}]");
}

void TestPrefaceConclusion::unreadablePrefaceFails()
{
    QFETCH(QByteArray, content);
    AssetFolder assets;
    if (!content.isEmpty())
        QVERIFY(assets.write("preface.json", content));
    TestPlatform platform({assets.path()});
    // Set before the state is built, so that it is in place when the warning comes. It also makes
    // the warning required: the test fails if none appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading JSON: "));
    PrefacePageState state;
    waitUntilLoaded(state);
    QVERIFY(state.failed());
    // A failed preface still has its fixed title, so the page header is not blank.
    QCOMPARE(state.title(), QStringLiteral("前言"));
    QVERIFY(state.sections().isEmpty());
}

void TestPrefaceConclusion::prefaceSectionsTakeTheLookOfTheirKind()
{
    AssetFolder assets;
    // The null subtitle must come out as an empty string, and the absent title as the default 前言.
    // Five sections go in; 手册结构 has empty content and drops out, leaving four.
    QVERIFY(assets.write("preface.json", R"({
        "subtitle": null,
        "content": "",
        "sections": [
            {"id": "致谢", "title": "致谢", "content": "谢谢"},
            {"id": "手册结构", "title": "结构", "content": ""},
            {"id": "注意事项", "title": "注意一", "content": "甲"},
            {"id": "注意事项", "title": "注意二", "content": "乙"},
            {"content": "无名"}
        ]})"));
    TestPlatform platform({assets.path()});
    PrefacePageState state;
    waitUntilLoaded(state);
    QVERIFY(!state.failed());
    QCOMPARE(state.title(), QStringLiteral("前言"));
    QCOMPARE(state.subtitle(), QString());
    QCOMPARE(state.content(), QString());

    const QVariantList sections = state.sections();
    QCOMPARE(sections.size(), 4); // the one without content is left out
    QCOMPARE(section(sections, 0).value("title").toString(), QStringLiteral("致谢"));
    // An id without a look of its own gets the general icon and the kind "other".
    QCOMPARE(section(sections, 0).value("icon").toString(), QStringLiteral("file-document-box"));
    QCOMPARE(section(sections, 0).value("kind").toString(), QStringLiteral("other"));
    // Two sections share one id, and both are kept in file order: the id chooses the look and is
    // not a unique key.
    for (int i : {1, 2}) {
        QCOMPARE(section(sections, i).value("icon").toString(), QStringLiteral("alert"));
        QCOMPARE(section(sections, i).value("kind").toString(), QStringLiteral("cautions"));
    }
    QCOMPARE(section(sections, 2).value("content").toString(), QStringLiteral("乙"));
    // A section with neither id nor title stays, because only its content decides that; its title
    // is empty and its icon the general one.
    QCOMPARE(section(sections, 3).value("title").toString(), QString());
    QCOMPARE(section(sections, 3).value("icon").toString(), QStringLiteral("file-document-box"));
}

void TestPrefaceConclusion::prefacePageShowsFailureOrContent()
{
    {
        // The inner block ends the first engine and platform before the second platform is built,
        // so the second page starts from its own assets.
        QTemporaryDir noAssets;
        TestPlatform platform({noAssets.path()});
        QQmlApplicationEngine engine;
        QQuickWindow *window = load(engine, "PrefacePage");
        QVERIFY(window);
        // Loading runs on after the page is up, so the first check on each page has to wait; what
        // follows can be read directly.
        QTRY_VERIFY(find(window, "failureText")->isVisible());
        QCOMPARE(text(window, "failureText"), QStringLiteral("内容加载失败"));
        QVERIFY(!find(window, "prefaceBody")->isVisible());
        // The header belongs to the page on top of the window and is reached through its property,
        // not looked up by name like the other items.
        QCOMPARE(topPage(window)->property("header").value<QObject *>()->property("title").toString(),
                 QStringLiteral("前言"));
    }
    // Built without a folder list, unlike the platform above, and expected to supply a readable
    // preface.
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "PrefacePage");
    QVERIFY(window);
    QTRY_VERIFY(find(window, "prefaceBody")->isVisible());
    QVERIFY(!find(window, "failureText")->isVisible());
    QVERIFY(find(window, "whyCard")->isVisible());
}

void TestPrefaceConclusion::conclusionKeepsOnlyClosingWords()
{
    AssetFolder assets;
    // Of five sections two remain: the id must be 结语 and the content must not be empty. The title
    // 不显示 must not turn up, since closingWords() holds only the contents, in file order.
    QVERIFY(assets.write("conclusion.json", R"({
        "title": "结语与差遣",
        "subtitle": "在地上",
        "content": "二十四程走完了。",
        "sections": [
            {"id": "感恩", "content": "感谢"},
            {"id": "结语", "title": "不显示", "content": "第一段"},
            {"id": "结语", "content": ""},
            {"content": "无名"},
            {"id": "结语", "content": "第二段"}
        ]})"));
    TestPlatform platform({assets.path()});
    ConclusionPageState state;
    waitUntilLoaded(state);
    QCOMPARE(state.title(), QStringLiteral("结语与差遣"));
    QCOMPARE(state.subtitle(), QStringLiteral("在地上"));
    QCOMPARE(state.content(), QStringLiteral("二十四程走完了。"));
    QCOMPARE(state.closingWords(), (QStringList{"第一段", "第二段"}));
}

void TestPrefaceConclusion::missingConclusionShowsTheFixedCards()
{
    QTemporaryDir noAssets;
    TestPlatform platform({noAssets.path()});
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "ConclusionPage");
    QVERIFY(window);
    QTRY_VERIFY(find(window, "conclusionBody")->isVisible());
    QCOMPARE(topPage(window)->property("header").value<QObject *>()->property("title").toString(),
             QStringLiteral("全书结语"));
    // The reviewCard item exists but is hidden, while no closingWordCard item exists at all. That
    // is why one is tested for visibility and the other for a null result.
    QVERIFY(!find(window, "reviewCard")->isVisible());
    QVERIFY(find(window, "invitationCard")->isVisible());
    QVERIFY(find(window, "blessingCard")->isVisible());
    QVERIFY(find(window, "mapCard")->isVisible());
    QVERIFY(!find(window, "closingWordCard"));
}

// The page tests open real windows, so a full GUI application is needed.
QTEST_MAIN(TestPrefaceConclusion)
#include "tst_preface_conclusion.moc"
