/*
 * Checks how a stage's section file and the entry passed to its page combine into cards, a grid of
 * section tiles and a stopover, and how those lead to the section page and back. Most tests write
 * a small JSON file into an AssetFolder, build a TestPlatform on its roots and then call
 * loadStage, which returns only once loading has ended. That order matters, since the page reads
 * the file while it loads. Results are then read from the QML items by object name, with a marker
 * text standing for anything hidden.
 */
#include "page_fixture.h"
#include "services/asset_paths.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "reader/stage_layout.h"
#include "ui/pages/section_page_state.h"
#include "ui/pages/stage_page_state.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace PageFixture;

class TestStagePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void tileColoursFollowGridPosition();
    void missingStageFileKeepsTheEntryCards();
    void sampleStageWithItsEntry();
    void cardsOpenTheSectionPage_data();
    void cardsOpenTheSectionPage();
    void readMarkShowsOnReturn();
};

namespace {

// Differs from an empty string on purpose, so a hidden item can be told from a visible one with no
// text.
const QString kNone = QStringLiteral("<none>");

// The first section's text: a perspective line, one blank line, the introduction.
const QString kFirstText = QStringLiteral("1.1里 · 起\n🔦 核心视角：看见托付\n\n开篇一句。\n\n📍路上的灯\n📖 经 1:1 “灯”");

QJsonObject section(const QString &id, const QString &title, const QString &content = {})
{
    QJsonObject object{{"title", title}};
    // Empty arguments leave the key out instead of writing an empty value, so a row can test a
    // section that has no id at all.
    if (!id.isEmpty())
        object.insert("id", id);
    if (!content.isEmpty())
        object.insert("content", content);
    return object;
}

// A stage file's content: its sections.
QByteArray stageFile(const QJsonArray &sections)
{
    return QJsonDocument(QJsonObject{{"sections", sections}}).toJson();
}

// The name a stage file takes in an asset folder's data folder.
QString stageFileName(const QString &stageId)
{
    // Index -1 counts from the end, so this keeps what follows the last slash, or the whole text
    // if there is none.
    return AssetPaths::stageFile(stageId).section('/', -1);
}

StagePageState *stageState(QQuickWindow *window)
{
    QQuickItem *page = find(window, "stagePage");
    return page ? page->property("stageState").value<StagePageState *>() : nullptr;
}

// Returns null if the window or the page's state is missing, or if loading does not end within
// qWaitFor's default time. Tests check the result with QVERIFY, so none of them reads cards from a
// half-loaded page.
QQuickWindow *loadStage(QQmlApplicationEngine &engine, const QString &stageId, const QVariantMap &entry)
{
    QQuickWindow *window = load(engine, "StagePage", {{"stageId", stageId}, {"stage", entry}});
    StagePageState *state = window ? stageState(window) : nullptr;
    if (!state || !QTest::qWaitFor([&] { return !state->loading(); }))
        return nullptr;
    return window;
}

QString shownText(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = find(window, name);
    // Missing and hidden items give the same marker, so a comparison with it does not tell which
    // of the two applies.
    return item && item->isVisible() ? item->property("text").toString() : kNone;
}

// Gives each tile as "id:title", for example "1.1:起". The order is kept, so comparing the list
// checks the sorting as well as the contents.
QStringList tiles(QQuickWindow *window)
{
    QStringList shown;
    for (QQuickItem *tile : findItems(window->contentItem(), "sectionCard"))
        shown.append(tile->property("sectionId").toString() + ':' + tile->property("title").toString());
    return shown;
}

} // namespace

void TestStagePage::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestStagePage::layout_data()
{
    QTest::addColumn<QJsonArray>("sections");
    QTest::addColumn<QVariantMap>("entry");
    QTest::addColumn<QString>("perspective");
    QTest::addColumn<QString>("intro");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QString>("stopover");

    // Three sections but a count of 2: the one titled 歇脚 becomes the stopover and leaves the grid.
    const QJsonArray plain{section("1.1", "起", kFirstText), section("1.2", "二"), section("zhu", "歇脚")};
    QTest::newRow("perspective and introduction from the first section")
        << plain << QVariantMap{{"number", 1}, {"title", "启程"}} << "看见托付" << "开篇一句。" << kNone << "共2里"
        << QStringList{"1.1:起", "1.2:二"} << "歇脚";
    // The empty theme gives "主题: " with nothing after it, while the row above has no theme key and
    // expects the line to be hidden.
    QTest::newRow("the entry overrides both; an empty theme still has its line")
        << plain << QVariantMap{{"stage_persp", "入口视角"}, {"intro", "入口引言"}, {"theme", ""}} << "入口视角"
        << "入口引言" << "主题: " << "共2里" << QStringList{"1.1:起", "1.2:二"} << "歇脚";
    QTest::newRow("a stopover first: no perspective and no introduction at all")
        << QJsonArray{section("zhu", "先歇"), section("1.1", "起", kFirstText)}
        << QVariantMap{{"stage_persp", "入口视角"}, {"intro", "入口引言"}, {"theme", "托付"}} << kNone << kNone
        << kNone << "共1里" << QStringList{"1.1:起"} << "先歇";
    // The two ordinary sections move ahead of the notes. 甲 has no id and takes its position, 1;
    // 3.3 and 3.XingZhe keep theirs; the last note has none and becomes 4. The notes are
    // recognised by an id in mixed case or, without an id, by the title, and they count towards
    // the 4.
    QTest::newRow("walker notes last; ids by grid position; counted")
        << QJsonArray{section("", "甲", kFirstText), section("3.XingZhe", "须知"), section("", "行者须知（二）"),
                      section("3.3", "丙")}
        << QVariantMap() << "看见托付" << "开篇一句。" << kNone << "共4里"
        << QStringList{"1:甲", "3.3:丙", "3.XingZhe:须知", "4:行者须知（二）"} << kNone;
    // No section is a stopover here, so it comes from the heading line inside the text, and the
    // part after the bar becomes its title. The section it came from stays in the grid and in the
    // count.
    QTest::newRow("a stopover derived from the last section's text")
        << QJsonArray{section("1", "一", u"正文\n第三程驻足｜安静片刻\n更多文字"_qs)} << QVariantMap() << kNone << kNone
        << kNone << "共1里" << QStringList{"1:一"} << "安静片刻";
    // The ids a and b say nothing, so the titles alone mark these two as stopovers. Three sections
    // less two leave a count of 1.
    QTest::newRow("of two stopovers the later one counts; neither is in the grid")
        << QJsonArray{section("1", "一"), section("a", "驻足 前"), section("b", "驻足 后")} << QVariantMap() << kNone
        << kNone << kNone << "共1里" << QStringList{"1:一"} << "驻足 后";
}

void TestStagePage::layout()
{
    QFETCH(QJsonArray, sections);
    QFETCH(QVariantMap, entry);
    // Declared before the platform and therefore destroyed after it, so the folder is there for as
    // long as the platform uses its roots.
    AssetFolder files;
    QVERIFY(files.write(stageFileName(u"stage_90"_qs), stageFile(sections)));
    TestPlatform platform(files.roots());
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadStage(engine, "stage_90", entry);
    QVERIFY(window);

    QTEST(shownText(window, "corePerspective"), "perspective");
    QTEST(find(window, "introCard")->isVisible() ? find(window, "introCard")->property("text").toString() : kNone,
          "intro");
    // The theme and count lines are compared only while their card is visible; with the card
    // hidden, those two columns of the row play no part.
    if (find(window, "perspectiveCard")->isVisible()) {
        QTEST(shownText(window, "themeLine"), "theme");
        QTEST(shownText(window, "sectionCountLine"), "count");
    }
    QTEST(tiles(window), "grid");
    QTEST(find(window, "stopoverCard")->isVisible() ? text(window, "stopoverTitle") : kNone, "stopover");
    QVERIFY(find(window, "noticeCard")->isVisible());
}

void TestStagePage::tileColoursFollowGridPosition()
{
    // The notes come first in the file and must end up last, so a colour taken from file order
    // instead of grid position would show. With the nine numbered sections this makes ten tiles,
    // enough to reach index 8.
    QJsonArray sections{section("9.xingzhe", "须知")};
    for (int i = 1; i <= 9; ++i)
        sections.append(section(QString::number(i), QString::number(i)));
    AssetFolder files;
    QVERIFY(files.write(stageFileName(u"stage_91"_qs), stageFile(sections)));
    TestPlatform platform(files.roots());
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadStage(engine, "stage_91", {});
    QVERIFY(window);

    const QList<QQuickItem *> shown = findItems(window->contentItem(), "sectionCard");
    QCOMPARE(shown.size(), 10);
    QCOMPARE(shown.last()->property("title").toString(), QStringLiteral("须知"));
    for (qsizetype i = 0; i < shown.size(); ++i)
        QCOMPARE(shown[i]->property("tint").toInt(), reader::sectionCardTint(i));
    // Tiles 0 and 8 must start with the same colour, so the palette comes round again by the ninth
    // tile. The next line rules out the trivial case of one colour for all.
    QCOMPARE(shown[8]->property("colorFrom"), shown[0]->property("colorFrom"));
    QVERIFY(shown[1]->property("colorFrom") != shown[0]->property("colorFrom"));
}

void TestStagePage::missingStageFileKeepsTheEntryCards()
{
    TestPlatform platform;
    // Has to be set before the load that triggers the warning. QTest also fails the test if the
    // message never arrives, so this proves that the file was really looked for.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading JSON: .*"));
    QQmlApplicationEngine engine;
    // The number is a text here and an integer in the sample test; both must give the same form of
    // title.
    const QVariantMap entry{{"number", "99"}, {"title", "无此程"}, {"guide", "带领提示"}, {"privacy_notes", "隐私"}};
    QQuickWindow *window = loadStage(engine, "stage_99", entry);
    QVERIFY(window);

    QCOMPARE(stageState(window)->title(), QStringLiteral("第99程 无此程"));
    // A missing file is not shown as a failure: guide, privacy and notice stay, while the
    // perspective, introduction, grid and stopover are absent.
    QVERIFY(!find(window, "failureText")->isVisible());
    QVERIFY(!find(window, "perspectiveCard")->isVisible());
    QVERIFY(!find(window, "introCard")->isVisible());
    QVERIFY(find(window, "guideCard")->isVisible());
    QVERIFY(find(window, "privacyCard")->isVisible());
    QVERIFY(find(window, "noticeCard")->isVisible());
    QVERIFY(tiles(window).isEmpty());
    QVERIFY(!find(window, "stopoverCard")->isVisible());
}

void TestStagePage::sampleStageWithItsEntry()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    const QVariantMap entry{{"id", "stage_03"},     {"number", 3},          {"title", "受托的管家"},
                            {"subtitle", "副题"},    {"stage_persp", "视角"}, {"theme", "托付与交账"}};
    QQuickWindow *window = loadStage(engine, "stage_03", entry);
    QVERIFY(window);
    // Title and subtitle are read from the page's header object, not from the state, so this
    // covers the binding between them too.
    QObject *bar = find(window, "stagePage")->property("header").value<QObject *>();
    QCOMPARE(bar->property("title").toString(), QStringLiteral("第3程 受托的管家"));
    QCOMPARE(bar->property("subtitle").toString(), QStringLiteral("副题"));
    QCOMPARE(shownText(window, "corePerspective"), QStringLiteral("视角"));
    QCOMPARE(shownText(window, "themeLine"), QStringLiteral("主题: 托付与交账"));
    QCOMPARE(shownText(window, "sectionCountLine"), QStringLiteral("共6里"));
    // The walker notes come after 3.5, though the file lists them before it.
    QCOMPARE(tiles(window).last(), QStringLiteral("3.xingzhe:行者须知：带领这一程的提醒"));
    QCOMPARE(text(window, "stopoverTitle"), QStringLiteral("第三程驻足：数一数手里的托付"));
}

void TestStagePage::cardsOpenTheSectionPage_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("sectionId");
    QTest::addColumn<QString>("title");
    // The enum travels as an int, cast the same way in the table and in the comparison.
    QTest::addColumn<int>("body");
    QTest::newRow("a section card") << "sectionCard" << "1" << "1里 一" << int(SectionPageState::Body::Cards);
    // A derived stopover has no section of its own in the file, so its page is opened with 驻足 as
    // the id, and the title puts that before the heading's text.
    QTest::newRow("the derived stopover")
        << "stopoverCard" << "驻足" << "驻足 安静片刻" << int(SectionPageState::Body::Stopover);
}

void TestStagePage::cardsOpenTheSectionPage()
{
    QFETCH(QString, card);
    AssetFolder files;
    // One section serves both rows: it makes the only tile, and its third line is the heading from
    // which the stopover card is derived.
    QVERIFY(files.write(stageFileName(u"stage_92"_qs), stageFile({section("1", "一", u"🔦核心视角\n看见。\n第三程驻足｜安静片刻\n更多文字"_qs)})));
    TestPlatform platform(files.roots());
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadStage(engine, "stage_92", {});
    QVERIFY(window);

    QVERIFY(click(window, find(window, card)));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("sectionPage"));
    QQuickItem *page = topPage(window);
    QCOMPARE(page->property("stageId").toString(), QStringLiteral("stage_92"));
    QTEST(page->property("sectionId").toString(), "sectionId");
    QTEST(page->property("title").toString(), "title");
    auto *state = page->property("sectionState").value<SectionPageState *>();
    QTEST(int(state->body()), "body");
    if (state->body() == SectionPageState::Body::Stopover) {
        // The stopover shows the text from its heading line on, that line included.
        const QVariantMap first = state->stopoverItems().value(0).toMap();
        QCOMPARE(first.value("text").toString(), u"第三程驻足｜安静片刻\n更多文字"_qs);
    }
}

// A section marked read while its page was open shows as read on the grid at once.
void TestStagePage::readMarkShowsOnReturn()
{
    AssetFolder files;
    QVERIFY(files.write(stageFileName(u"stage_93"_qs), stageFile({section("1", "一"), section("2", "二")})));
    TestPlatform platform(files.roots());
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadStage(engine, "stage_93", {});
    QVERIFY(window);
    // These pointers are kept across the visit to the section page, so the read mark has to appear
    // on the existing tiles.
    const QList<QQuickItem *> tiles = findItems(window->contentItem(), "sectionCard");
    QCOMPARE(tiles.size(), 2);
    QVERIFY(!tiles[0]->property("read").toBool());

    QVERIFY(click(window, tiles[0]));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("sectionPage"));
    QVERIFY(settled(window));
    // The key joins stage and section id: "stage_93.1" is section 1 of stage_93. Section 2 has no
    // key and must stay unread. Writing to the preferences directly, while the section page is
    // open, means the grid has to pick the change up from there.
    QVERIFY(Platform::current().preferences().setString(PreferenceKeys::readMap.name, R"({"stage_93.1":1765000000000})"));
    QMetaObject::invokeMethod(findItem(topPage(window), "backButton"), "clicked");
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("stagePage"));
    QTRY_VERIFY(tiles[0]->property("read").toBool());
    QVERIFY(!tiles[1]->property("read").toBool());
}

QTEST_MAIN(TestStagePage)
#include "tst_stage_page.moc"
