/*
 * Opens the section page in a window and checks what its SectionPageState and its items show for a
 * section: where the text comes from, how it is cut into cards or a stopover, reading progress,
 * marking as read, and which cards reopen. The usual way in is loadSection, which returns once the
 * state has left Loading; then sectionState reaches the state object and lookups by name reach the
 * items. One test opens the page from a stage page instead, to have a page left after closing it.
 * A test makes its TestPlatform before the engine, so the page is gone before the platform it
 * works on.
 */
#include "file_size_limit.h"
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"
#include "services/access_service.h"
#include "services/reading_places.h"
#include "ui/pages/section_page_state.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>

using namespace PageFixture;
using Body = SectionPageState::Body;

class TestSectionPageState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loading_data();
    void loading();
    void stopoverIdsOpenTheStopoverLayout_data();
    void stopoverIdsOpenTheStopoverLayout();
    void stopoverShowsParagraphsAndTablesInOneCard();
    void everyCardKindCollapsedThenExpanded();
    void headerWithAnEmptySubtitle();
    void greekRunsAreSetInTheirFontAndCopyWhole();
    void progress_data();
    void progress();
    void markingTwiceKeepsTheLaterTime();
    void markWhileTheServerHangs_data();
    void markWhileTheServerHangs();
    void aMarkThatCannotBeSavedSaysSo();
    void cardsOpenAsTheReaderChose_data();
    void cardsOpenAsTheReaderChose();
};

namespace {

// A card heading and one sentence: enough to give one card, too little to make the page scroll.
const QString kShort = QStringLiteral("🔦核心视角\n短短一句。");

// Sample section 8.2: every kind of card, a verse with Greek and a table.
const QString kStage = QStringLiteral("stage_08");
const QString kSection = QStringLiteral("8.2");

// Null when no page is on top. The state belongs to the page and dies with it, so a test that
// closes the page must hold it in a QPointer.
SectionPageState *sectionState(QQuickWindow *window)
{
    QQuickItem *page = topPage(window);
    return page ? page->property("sectionState").value<SectionPageState *>() : nullptr;
}

// Loading goes on after the window is up, so the event loop runs until the body is something other
// than Loading. Null means that no window, no state or no body came in time; callers check for it
// before using the page.
QQuickWindow *loadSection(QQmlApplicationEngine &engine, const QVariantMap &inputs)
{
    QQuickWindow *window = load(engine, "SectionPage", inputs);
    SectionPageState *state = window ? sectionState(window) : nullptr;
    if (!state || !QTest::qWaitFor([&] { return state->body() != Body::Loading; }))
        return nullptr;
    return window;
}

// For 8.2 the title becomes 8.2里. The sectionData key is left out altogether when nothing was
// handed over, as the page treats that differently from a hand-over without text: a failed lookup
// then ends in LoadFailed instead of NoContent.
QVariantMap inputs(const QString &stageId, const QString &sectionId, const QVariant &sectionData = {})
{
    QVariantMap map{{"stageId", stageId}, {"sectionId", sectionId}, {"title", sectionId + "里"}};
    if (sectionData.isValid())
        map.insert("sectionData", sectionData);
    return map;
}

// The section as the sample stage file holds it.
QVariantMap sampleSection(const QString &stageId, const QString &sectionId)
{
    // The path is in the resources built into the program. A missing file or id gives an empty
    // map, which still counts as a hand-over in inputs(), since a QVariant holding an empty map is
    // valid.
    QFile source(":/assets/data/" + stageId + ".json");
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject file = QJsonDocument::fromJson(source.readAll()).object();
    for (const QJsonValue &value : file.value("sections").toArray()) {
        if (value.toObject().value("id").toString() == sectionId)
            return value.toObject().toVariantMap();
    }
    return {};
}

// Sets the property directly, without clicks or scrolling. The bodies are made only now, and their
// layout may still be going on when this returns.
void expandAll(QQuickWindow *window)
{
    for (QQuickItem *card : findItems(window->contentItem(), "expandableCard"))
        card->setProperty("expanded", true);
}

QQuickItem *scroller(QQuickWindow *window)
{
    return find(window, "sectionScroller");
}

void scrollToEnd(QQuickWindow *window)
{
    QQuickItem *flickable = scroller(window);
    // Opened cards lay out over a few frames: wait until the height stays put.
    qreal lastHeight = -1;
    // Each poll swaps the new height in and compares the one before with it: -1 against 900 fails,
    // 900 against 1200 fails, 1200 against 1200 passes. It therefore takes two equal readings in a
    // row.
    QTRY_VERIFY(std::exchange(lastHeight, flickable->property("contentHeight").toReal())
                == flickable->property("contentHeight").toReal());
    QVERIFY(flickable->property("contentHeight").toReal() > flickable->height());
    // The furthest position is the content height less the visible height: 3000 of content with
    // 700 visible gives 2300. The check above makes sure that this is above zero.
    flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - flickable->height());
}

} // namespace

void TestSectionPageState::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestSectionPageState::loading_data()
{
    QTest::addColumn<QString>("stageId");
    QTest::addColumn<QString>("sectionId");
    QTest::addColumn<QVariant>("sectionData");
    QTest::addColumn<bool>("readsMissingFile");
    QTest::addColumn<int>("body");
    QTest::addColumn<QString>("message");

    // Stage 99 has no file: reading it leaves one log line.
    QTest::newRow("handed over with its text: the stage file is not read")
        << "stage_99" << "1" << QVariant(QVariantMap{{"content", kShort}}) << false << int(Body::Cards) << QString();
    QTest::newRow("handed over without text: looked up by id")
        << kStage << kSection << QVariant(QVariantMap{{"title", "爱惜光阴"}}) << false << int(Body::Cards)
        << QString();
    // The key is present here but holds null, as a JSON null does once converted; it must be
    // treated like a missing text.
    QTest::newRow("text null: looked up by id")
        << kStage << kSection << QVariant(QVariantMap{{"content", QVariant::fromValue(nullptr)}}) << false
        << int(Body::Cards) << QString();
    QTest::newRow("not handed over: looked up by id")
        << kStage << kSection << QVariant() << false << int(Body::Cards) << QString();
    // When the lookup by id finds nothing, the outcome depends on the hand-over: with one, the
    // section counts as known but without content; without one, the load has failed.
    QTest::newRow("handed over without text, not in the file")
        << kStage << "8.9" << QVariant(QVariantMap{{"title", "无"}}) << false << int(Body::NoContent) << "暂无内容";
    QTest::newRow("handed over without text, no stage file")
        << "stage_99" << "1" << QVariant(QVariantMap{{"title", "无"}}) << true << int(Body::NoContent) << "暂无内容";
    QTest::newRow("not handed over, not in the file")
        << kStage << "8.9" << QVariant() << false << int(Body::LoadFailed) << "内容加载失败";
    QTest::newRow("not handed over, no stage file")
        << "stage_99" << "1" << QVariant() << true << int(Body::LoadFailed) << "内容加载失败";
    // Section 8.2 has text in its file, yet an empty text that was handed over is taken as it is
    // and not looked up.
    QTest::newRow("empty text") << kStage << kSection << QVariant(QVariantMap{{"content", ""}}) << false
                                << int(Body::NoContent) << "暂无内容";
}

void TestSectionPageState::loading()
{
    QFETCH(QString, stageId);
    QFETCH(QString, sectionId);
    QFETCH(QVariant, sectionData);
    QFETCH(bool, readsMissingFile);
    TestPlatform platform;
    // An ignored message must also arrive, or the test fails, so such a row proves that the file
    // was tried. It covers one warning; a second one would meet the rule below and fail.
    if (readsMissingFile)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading JSON: .*"));
    QTest::failOnWarning(QRegularExpression("Error loading JSON: .*"));
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, inputs(stageId, sectionId, sectionData));
    QVERIFY(window);
    SectionPageState *state = sectionState(window);
    QTEST(int(state->body()), "body");
    QFETCH(QString, message);
    if (!message.isEmpty())
        QCOMPARE(text(window, "messageText"), message);
    else
        QVERIFY(state->cards()->rowCount() > 0);
}

void TestSectionPageState::stopoverIdsOpenTheStopoverLayout_data()
{
    QTest::addColumn<QString>("sectionId");
    QTest::addColumn<int>("body");
    QTest::newRow("zhu") << "zhu" << int(Body::Stopover);
    QTest::newRow("驻足") << "驻足" << int(Body::Stopover);
    QTest::newRow("第三程驻足") << "第三程驻足" << int(Body::Stopover);
    QTest::newRow("ends with _zhu") << "stage_03_zhu" << int(Body::Stopover);
    // A longer id that merely begins with zhu is an ordinary section.
    QTest::newRow("zhu inside") << "zhu1" << int(Body::Cards);
}

void TestSectionPageState::stopoverIdsOpenTheStopoverLayout()
{
    QFETCH(QString, sectionId);
    TestPlatform platform;
    QQmlApplicationEngine engine;
    // A text with the usual headings: a stopover id still shows it whole.
    QQuickWindow *window = loadSection(engine, inputs("stage_01", sectionId, QVariantMap{{"content", kShort}}));
    QVERIFY(window);
    QTEST(int(sectionState(window)->body()), "body");
    const bool stopover = sectionState(window)->body() == Body::Stopover;
    // An item that was never made and one that is hidden both count as not shown.
    const auto shown = [window](const char *name) {
        QQuickItem *item = find(window, name);
        return item && item->isVisible();
    };
    QCOMPARE(shown("stopoverHeader"), stopover);
    QCOMPARE(shown("markReadButton"), !stopover);
    QCOMPARE(shown("progressTrack"), !stopover);
}

void TestSectionPageState::stopoverShowsParagraphsAndTablesInOneCard()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    // The markers cut the text into paragraph, table, paragraph. The last line looks like a card
    // heading and must stay plain text in a stopover.
    const QString content = u"先停一停。\n📊TBLSTART\n问题|回答\n\n一|二\n📊TBLEND\n💡【路上的灯】照原样显示。"_qs;
    QQuickWindow *window = loadSection(engine, inputs("stage_05", "zhu", QVariantMap{{"content", content}}));
    QVERIFY(window);

    QQuickItem *card = find(window, "stopoverCard");
    QVERIFY(card);
    const QList<QQuickItem *> texts = findItems(card, "styledText");
    const QList<QQuickItem *> tables = findItems(card, "textTable");
    QCOMPARE(texts.size(), 2);
    QCOMPARE(tables.size(), 1);
    QCOMPARE(texts.last()->property("text").toString(), u"💡【路上的灯】照原样显示。"_qs);
    // The blank line is a row of empty cells here.
    QCOMPARE(tables.first()->property("cells").toList().size(), 6);
    // Measures from the bottom edge of one item to the top edge of the next in the card's
    // coordinates, so nesting does not matter. Rounding absorbs fractions of a pixel from text
    // layout.
    const auto gap = [card](QQuickItem *above, QQuickItem *below) {
        return qRound(below->mapToItem(card, QPointF()).y() - above->mapToItem(card, QPointF(0, above->height())).y());
    };
    QCOMPARE(gap(texts.first(), tables.first()), 16);
    QCOMPARE(gap(tables.first(), texts.last()), 16);
    QCOMPARE(text(window, "headerTitle"), QStringLiteral("zhu里"));
}

void TestSectionPageState::everyCardKindCollapsedThenExpanded()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, inputs(kStage, kSection, sampleSection(kStage, kSection)));
    QVERIFY(window);

    const QList<QQuickItem *> cards = findItems(window->contentItem(), "expandableCard");
    QStringList titles;
    for (QQuickItem *card : cards) {
        titles.append(card->property("emoji").toString() + card->property("title").toString());
        QVERIFY(!card->property("expanded").toBool());
    }
    QCOMPARE(titles, (QStringList{"🔦核心视角", "💡路上的灯", "🚶同是路人", "👣过来人的脚印", "🌊井边叩问",
                                  "🗺今日当行的路", "⚠️行者须知"}));
    QVERIFY(findItems(window->contentItem(), "styledText").isEmpty()); // bodies are made when opened

    QVERIFY(click(window, findItem(cards.first(), "cardHeader")));
    QTRY_VERIFY(cards.first()->property("expanded").toBool());
    // The stage's role leads the core perspective.
    QVERIFY(findItem(cards.first(), "styledText")->property("text").toString().startsWith(u"【受托者】\n\n"_qs));

    expandAll(window);
    // Positions follow the title list above, counted from 0: 1 is 路上的灯, 3 is 过来人的脚印 and 5 is
    // 今日当行的路.
    QQuickItem *lamp = cards.at(1);
    QCOMPARE(text(window, "lampReference"), u"📖 以弗所书 5:15-16"_qs);
    QVERIFY(text(window, "lampVerseText").startsWith(u"\"你们要谨慎行事"_qs));
    QVERIFY(text(window, "lampVerseText").endsWith(u"邪恶。\""_qs));
    QVERIFY(text(window, "lampInterpretation").startsWith(u"【解读】"_qs));
    QVERIFY(findItem(lamp, "lampVerse"));

    QQuickItem *table = findItem(cards.at(5), "textTable");
    QVERIFY(table);
    QCOMPARE(table->property("columns").toInt(), 4);
    // The cells are one flat list, so the first entry is the first column's heading.
    QCOMPARE(table->property("cells").toList().first().toMap().value("text").toString(), u"时间段"_qs);
    QVERIFY(findItems(cards.at(3), "styledText").first()->property("text").toString().startsWith(u"👣👣 过来人①："_qs));
}

void TestSectionPageState::headerWithAnEmptySubtitle()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    const QVariantMap section{{"title", "题"}, {"subtitle", ""}, {"location", "北京"}, {"content", kShort}};
    QQuickWindow *window = loadSection(engine, inputs("stage_01", "1.1", section));
    QVERIFY(window);
    QVERIFY(find(window, "headerSubtitle")->isVisible());
    QCOMPARE(text(window, "headerSubtitle"), QString());
    // The empty subtitle keeps its item on the page but adds no blank line to this text.
    QCOMPARE(sectionState(window)->headerText(), u"题\n北京"_qs);
}

void TestSectionPageState::greekRunsAreSetInTheirFontAndCopyWhole()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    const QString run = u"“光阴”的希腊文是 καιρός，希伯来文是 עֵת。"_qs;
    const QVariantMap section{{"content", u"🔦核心视角\n"_qs + run}};
    QQuickWindow *window = loadSection(engine, inputs("stage_99", "1", section));
    QVERIFY(window);
    expandAll(window);
    QQuickItem *styled = nullptr;
    // The check assigns as it polls: value(0) gives null while the list is empty, so the wait goes
    // on until the card's body exists.
    QTRY_VERIFY((styled = findItems(window->contentItem(), "styledText").value(0)));
    const QString shown = run; // stage 99 has no role to put in front

    QTextDocument *document = styled->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    QCOMPARE(document->toPlainText(), shown);
    QStringList foreign;
    // A fragment is a stretch of text in one character format. Collecting those set in Times New
    // Roman must yield just the Greek and the Hebrew word, while the Chinese text and its
    // punctuation between them keep another font.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontFamilies().toStringList() == QStringList{"Times New Roman"})
                foreign.append(it.fragment().text());
        }
    }
    QCOMPARE(foreign, (QStringList{u"καιρός"_qs, u"עֵת"_qs}));

    // Click into the text, select everything and copy with the keyboard.
    QVERIFY(click(window, styled));
    // The click before this gave the text the keyboard focus. The copy must join the fragments
    // back into one string, foreign words included.
    QTest::keySequence(window, QKeySequence::SelectAll);
    QTest::keySequence(window, QKeySequence::Copy);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), shown);
}

void TestSectionPageState::progress_data()
{
    QTest::addColumn<QVariantMap>("section");
    QTest::addColumn<double>("progress");
    QTest::newRow("the longest sample section, scrolled to its end") << sampleSection("stage_15", "15.4") << 1.0;
    QTest::newRow("a section shorter than the window") << QVariantMap{{"content", kShort}} << 0.0;
}

void TestSectionPageState::progress()
{
    QFETCH(QVariantMap, section);
    QFETCH(double, progress);
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, inputs("stage_15", "15.4", section));
    QVERIFY(window);
    expandAll(window);
    // Opening the cards alone must not count as reading.
    QCOMPARE(sectionState(window)->progress(), 0.0);

    QQuickItem *flickable = scroller(window);
    if (progress > 0)
        scrollToEnd(window);
    else
        flickable->setProperty("contentY", 40); // no room to scroll: nothing may count
    QTRY_COMPARE(sectionState(window)->progress(), progress);
    // The fill is the track scaled by the progress: full width at 1.0, none at 0.0.
    QCOMPARE(find(window, "progressFill")->width(), find(window, "progressTrack")->width() * progress);
    // The header has collapsed to a bar's height on the long page.
    if (progress > 0)
        QCOMPARE(find(window, "sectionHeader")->height(), 56.0);
}

void TestSectionPageState::markingTwiceKeepsTheLaterTime()
{
    TestPlatform platform;
    platform.clearServerAddress();
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, inputs("stage_01", "1.1", QVariantMap{{"content", kShort}}));
    QVERIFY(window);
    QQuickItem *snackBar = find(window, "snackBar");

    QVERIFY(click(window, find(window, "markReadButton")));
    QTRY_VERIFY(snackBar->property("visible").toBool());
    QVERIFY(!snackBar->property("text").toString().isEmpty());
    // Ninety seconds in milliseconds, on the test clock, so the two marks get different times
    // without any waiting.
    platform.clock().advance(90'000);
    QVERIFY(click(window, find(window, "markReadButton")));
    const qint64 later = platform.clock().now().toMSecsSinceEpoch();
    // Compares the whole record: one entry, with the later time, so the second mark has replaced
    // the first. The wait covers the save, which may finish after the click returns.
    QTRY_COMPARE(QCoro::waitFor(AccessService::localSnapshot()), (ReadingRecord{{"stage_01.1.1", later}}));
}

void TestSectionPageState::markWhileTheServerHangs_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("the page stays open: confirmed once the report gives up") << false;
    QTest::newRow("the page is closed meanwhile: the confirmation is dropped") << true;
}

void TestSectionPageState::markWhileTheServerHangs()
{
    QFETCH(bool, closeFirst);
    TestServer server;
    QVERIFY(server.start());
    // Silent for a while, then gone: the report fails without an answer.
    TestServer::Reply silentThenGone;
    // The delay of 1.5 seconds leaves time to check the state, or close the page, while the report
    // is still on its way.
    silentThenGone.delayMs = 1500;
    silentThenGone.dropConnection = true;
    server.route("/api/v1/content/read", silentThenGone);
    TestPlatform platform;
    // Address and token are in place before the page opens, so that marking also sends a report to
    // the server.
    platform.setServerAddress(server.origin());
    platform.secrets().values.insert(SecretKeys::authToken.name, "tok-1");

    // Opened from a stage page, so that closing it leaves a page behind.
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "StagePage", {{"stageId", "stage_01"}, {"stage", QVariantMap()}});
    QVERIFY(window);
    QTRY_VERIFY(find(window, "sectionCard"));
    QVERIFY(click(window, find(window, "sectionCard")));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("sectionPage"));
    QTRY_VERIFY(!window->findChild<QObject *>("navigation")->property("busy").toBool()); // pushed in place
    QQuickItem *page = topPage(window);
    QPointer<SectionPageState> state = sectionState(window);
    QSignalSpy confirmed(state.data(), &SectionPageState::markedRead);
    scrollTo(scroller(window), find(window, "markReadButton"));
    QVERIFY(click(window, find(window, "markReadButton")));
    QTRY_COMPARE(server.requestsTo("/api/v1/content/read").size(), 1);
    // The mark is in the local record while the server is still silent, but the confirmation is
    // held back until the report has ended.
    QVERIFY(QCoro::waitFor(AccessService::localSnapshot()).contains("stage_01.1.1"));
    QCOMPARE(confirmed.size(), 0);

    if (closeFirst) {
        QMetaObject::invokeMethod(page, "close");
        QTRY_VERIFY(!state);
        // The report gives up after the page has gone; once it has ended, no confirmation can come.
        QTRY_COMPARE_WITH_TIMEOUT(platform.platform().http().pending(), 0, 10000);
        QCOMPARE(topPage(window)->objectName(), QStringLiteral("stagePage"));
        // The stage page left behind has no snack bar of its own; none may show a confirmation.
        QQuickItem *snackBar = find(window, "snackBar");
        QVERIFY(!snackBar || !snackBar->property("visible").toBool());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(confirmed.size(), 1, 5000);
        QVERIFY(find(window, "snackBar")->property("visible").toBool());
        // The confirmation names the section, not the stage the button's words speak of.
        QCOMPARE(confirmed.first().first().toString(), QStringLiteral("1.1里 已标记为读完"));
    }
    // Nothing of this page's work may outlive its platform into the next test.
    QTRY_COMPARE_WITH_TIMEOUT(platform.platform().http().pending(), 0, 10000);
    QTRY_VERIFY(!platform.preferences().writesPending());
}

void TestSectionPageState::aMarkThatCannotBeSavedSaysSo()
{
    // With the whole process's file-size limit at 0, this crashed in a queued call in every
    // loaded parallel run of the suite, never alone; the store-level test
    // (tst_preferences_store) still covers the full disk until the cause is found.
    if (!qEnvironmentVariableIsSet("SOLVANE_FULL_DISK_PAGE_TEST"))
        QSKIP("crashes in loaded parallel runs; set SOLVANE_FULL_DISK_PAGE_TEST=1 to run it");
    TestPlatform platform;
    platform.preferences().setString("api_base_url", "");
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, inputs("stage_01", "1.1", QVariantMap{{"content", kShort}}));
    QVERIFY(window);
    QSignalSpy confirmed(sectionState(window), &SectionPageState::markedRead);
    QQuickItem *snackBar = find(window, "snackBar");

    // Set only after the page has loaded, as the limit holds for the whole process until it is
    // lifted.
    FileSizeLimit full(0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write preferences: .*File too large"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept in memory but not saved"));
    QVERIFY(click(window, find(window, "markReadButton")));
    QTRY_VERIFY(snackBar->property("visible").toBool());
    QVERIFY2(snackBar->property("text").toString().startsWith("未能保存读完标记"), qPrintable(snackBar->property("text").toString()));
    QCOMPARE(confirmed.size(), 0);
    // Kept in memory: the record shows it while the disk is full.
    QVERIFY(QCoro::waitFor(AccessService::localSnapshot()).contains("stage_01.1.1"));

    full.lift();
    // The store tries again by itself at its own interval; two intervals leave room for the
    // attempt that comes after the limit is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!platform.preferences().writesPending(), 2 * PreferencesStore::retryIntervalMs);
    QFile file(platform.preferences().filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("stage_01.1.1"));
}

void TestSectionPageState::cardsOpenAsTheReaderChose_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<bool>>("afterARestart"); // the first three cards, the second left open before
    QTest::newRow("收起: all closed in a new run") << "collapsed" << QList<bool>{false, false, false};
    QTest::newRow("全部展开: all open") << "expanded" << QList<bool>{true, true, true};
    QTest::newRow("记住每一里: as left") << "remembered" << QList<bool>{false, true, false};
}

void TestSectionPageState::cardsOpenAsTheReaderChose()
{
    QFETCH(QString, choice);
    QFETCH(QList<bool>, afterARestart);
    TestPlatform platform;
    platform.preferences().setString("settings_reading_cards", choice);
    {
        // This scope ends the first run: engine and page are destroyed before the restart below,
        // while the platform they work on is still in its first run.
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadSection(engine, inputs(kStage, kSection, sampleSection(kStage, kSection)));
        QVERIFY(window);
        SectionCardModel *cards = sectionState(window)->cards();
        QVERIFY(cards->rowCount() >= 3);
        // Closing all first gives the same start whatever the choice has opened: closed, open,
        // closed.
        cards->setAllExpanded(false);
        cards->setExpanded(1, true);
    }
    platform.restart();
    // The restart renews the platform, but this process lives on; what ReadingPlaces holds in
    // memory for the run has to be dropped separately, or the second page would not start like a
    // new program.
    ReadingPlaces::forgetRun();
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, inputs(kStage, kSection, sampleSection(kStage, kSection)));
    QVERIFY(window);
    // Section 8.2 has seven cards; the expected lists cover the first three.
    QCOMPARE(sectionState(window)->cards()->expandedStates().mid(0, 3), afterARestart);
}

QTEST_MAIN(TestSectionPageState)
#include "tst_section_page_state.moc"
