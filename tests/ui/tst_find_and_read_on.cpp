/*
 * Plays through search, text size, kept reading places and the links between sections by clicking
 * and typing in a loaded window, then checks both the items shown and the state objects behind the
 * pages. Each page test creates a TestPlatform first and an engine after it; a restart is played
 * by ending the first engine, calling restart() on the platform and loading a page in a second
 * engine. Pages load and move over several turns of the event loop, so helpers such as
 * sectionShown() wait before anything is clicked or measured. The tests name sections and cards of
 * content they do not write themselves, so a change to those titles has to be matched here.
 */
#include "page_fixture.h"
#include "services/reading_places.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "ui/pages/search_page_state.h"
#include "ui/pages/section_page_state.h"
#include "ui/pages/section_links.h"

#include <QJsonDocument>
#include <QQuickTextDocument>
#include <QtQuickTest/quicktest.h>
#include <QTextBlock>
#include <QTextDocument>

using namespace PageFixture;

// Finding a passage and reading on, as a reader does it in the window: the search
// page and its results, the text size, the place kept in a section and the way on
// from one section to the next.
class TestFindAndReadOn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchOpensTheSectionAtTheMatch();
    void prefaceOpensAtTheMatch();
    void noMatchAndRecentSearches();
    void searchIsOpenedFromTheHomeBarAndCtrlF();
    void textSizeKeysAndRestart();
    void continueReadingAcrossARestart();
    void openAllCloseAll();
    void readOnChain_data();
    void readOnChain();
    void afterTheLastStageComesTheConclusion();
};

namespace {

SectionPageState *sectionState(QQuickItem *page)
{
    // Null both for a missing page and for a page without such a property, which lets
    // sectionShown() poll while another kind of page is still on top.
    return page ? page->property("sectionState").value<SectionPageState *>() : nullptr;
}

bool sectionShown(QQuickWindow *window)
{
    // The top page is looked up again on every poll, because the section page may replace another
    // one during the wait. Any body other than Loading ends the wait, so true means that loading
    // is over and the stack is at rest, not that particular cards are present.
    return QTest::qWaitFor([&] {
        SectionPageState *state = sectionState(topPage(window));
        return state && state->body() != SectionPageState::Body::Loading && settled(window);
    });
}

QQuickWindow *loadSection(QQmlApplicationEngine &engine, const QString &stageId, const QString &sectionId)
{
    // The section id also serves as the title the page is opened with. A null result covers both a
    // page that did not load and a section that did not finish loading, so callers need only one
    // check.
    QQuickWindow *window = loadActive(engine, "SectionPage",
                                      {{"stageId", stageId}, {"sectionId", sectionId}, {"title", sectionId}});
    return window && sectionShown(window) ? window : nullptr;
}

SearchPageState *searchState(QQuickWindow *window)
{
    QQuickItem *page = topPage(window);
    return page ? page->property("searchState").value<SearchPageState *>() : nullptr;
}

// The pixel size a reading text is set in.
int readingPixelSize(QQuickWindow *window)
{
    // The size is read from the first block of the text document itself, so it shows what the text
    // is really formatted with. With no styled text or no document the result is -1, which no
    // expected size equals.
    QQuickItem *styled = find(window, "styledText");
    if (!styled)
        return -1;
    auto *document = styled->property("textDocument").value<QQuickTextDocument *>();
    return document ? document->textDocument()->begin().charFormat().font().pixelSize() : -1;
}

// The position of the card with that title among the page's cards, or -1.
int cardIndex(const QList<QQuickItem *> &cards, const QString &title)
{
    // Titles are compared exactly and the first match wins.
    for (int i = 0; i < cards.size(); ++i) {
        if (cards[i]->property("title").toString() == title)
            return i;
    }
    return -1;
}

QQuickItem *flickableOf(QQuickWindow *window)
{
    return find(window, "sectionScroller");
}

} // namespace

void TestFindAndReadOn::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestFindAndReadOn::searchOpensTheSectionAtTheMatch()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadActive(engine, "SearchPage");
    QVERIFY(window);
    SearchPageState *state = searchState(window);
    QVERIFY(state);
    // The search state needs time to become ready, so the query is entered only after that.
    QTRY_VERIFY(state->ready());

    // A table cell at the end of 8.2's 🗺 card, entered into the field.
    find(window, "searchField")->setProperty("text", u"另一个房间"_qs);
    QTRY_VERIFY(state->hitCount() > 0);
    QCOMPARE(state->groups().size(), state->hitCount()); // one section in each of these stages
    QQuickItem *hit = nullptr;
    // Several stages have hits, so the wanted one is picked by its title and not by its place in
    // the list.
    for (QQuickItem *item : findItems(window->contentItem(), "searchHit")) {
        if (item->property("title").toString() == u"8.2 爱惜光阴")
            hit = item;
    }
    QVERIFY(hit);
    // The group title is not inside the hit but beside it, so the lookup starts from the parent
    // they share.
    QCOMPARE(findItem(hit->parentItem(), "searchGroupTitle")->property("text").toString(), u"第 8 程 · 光阴的托付"_qs);
    // The snippet is rich text; the closing tag right after the words shows that the marking ends
    // exactly where the match does.
    QVERIFY(findItem(hit, "searchSnippet")->property("text").toString().contains(u"另一个房间</span>"_qs));
    scrollTo(find(window, "searchResults"), hit);
    // The list lays out the scrolled-to results before the click lands on this one.
    QVERIFY(QQuickTest::qWaitForPolish(window));
    QVERIFY(click(window, hit));
    QVERIFY(sectionShown(window));
    QQuickItem *page = topPage(window);
    // The page's title has "里" after the number, unlike the title of the hit.
    QCOMPARE(page->property("title").toString(), u"8.2里 爱惜光阴"_qs);
    QCOMPARE(page->property("highlightQuery").toString(), u"另一个房间"_qs);
    const QList<QQuickItem *> cards = findItems(page, "expandableCard");
    const int road = cardIndex(cards, u"今日当行的路"_qs);
    // Above 0 means that the card was found and is not the first one, so opening the first card by
    // default would not satisfy the check below.
    QVERIFY(road > 0);
    // Only the card with the match may be open; all the others have to stay closed.
    for (int i = 0; i < cards.size(); ++i)
        QCOMPARE(cards[i]->property("expanded").toBool(), i == road);
    // The card is scrolled into the window, its table with the marked cell showing.
    QQuickItem *flickable = flickableOf(window);
    QQuickItem *table = nullptr;
    // The table is searched for anew on each try, since a card's content may appear only after it
    // opens. The inner parentheses mark the assignment as intended.
    QTRY_VERIFY((table = findItem(cards[road], "textTable")));
    QTRY_VERIFY(flickable->property("contentY").toReal() > 0);
    // The lambda is called within the macro, so the position is measured again on each try.
    // Mapping to the flickable gives a place in the visible area, not in the whole content: a
    // table at 100 with a height of 200 ends at 300 and passes in a view 600 high, while one
    // starting at -20 fails.
    QTRY_VERIFY([&] {
        const qreal top = table->mapToItem(flickable, QPointF(0, 0)).y();
        return top >= 0 && top + table->height() <= flickable->height();
    }());
    QVERIFY(table->property("hasHighlight").toBool());
    // The search was remembered.
    QCOMPARE(state->recentSearches().value(0), u"另一个房间"_qs);
}

void TestFindAndReadOn::prefaceOpensAtTheMatch()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    // The query is passed in when the page is created, so this also covers a search that starts
    // without typing.
    QQuickWindow *window = loadActive(engine, "SearchPage", {{"initialQuery", u"同一条路"_qs}});
    QVERIFY(window);
    SearchPageState *state = searchState(window);
    QTRY_VERIFY(state->hitCount() > 0);
    QCOMPARE(text(window, "searchHitTitle"), u"前言"_qs); // the preface comes first
    QVERIFY(click(window, find(window, "searchHit")));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("prefacePage"));
    QVERIFY(settled(window));
    // Its last card is scrolled into the window, the words marked in it.
    QQuickItem *body = find(window, "prefaceBody");
    QTRY_VERIFY(body->property("contentY").toReal() > 0);
    // Positions are mapped to the content item, whose coordinates do not change with scrolling, so
    // they can be set against contentY below.
    auto *content = body->property("contentItem").value<QQuickItem *>();
    qreal marked = -1;
    for (QQuickItem *styled : findItems(body, "styledText")) {
        QVariant y;
        // A negative highlightY is taken as a text without marked words. The check on marked keeps
        // the first text that has some and skips the call for the rest.
        if (marked < 0 && QMetaObject::invokeMethod(styled, "highlightY", Q_RETURN_ARG(QVariant, y)) && y.toReal() >= 0)
            marked = styled->mapToItem(content, QPointF(0, y.toReal())).y();
    }
    QVERIFY(marked >= 0);
    // Subtracting the scroll offset turns the place in the content into one in the view: words at
    // 1500 with contentY at 1200 stand at 300, which is in view if the body is higher than that.
    const qreal inView = marked - body->property("contentY").toReal();
    QVERIFY2(inView >= 0 && inView < body->height(), qPrintable(QString::number(inView)));
}

void TestFindAndReadOn::noMatchAndRecentSearches()
{
    TestPlatform platform;
    // Stored before the page is loaded, as a JSON list, so the page finds two earlier searches
    // when it starts.
    platform.preferences().setString(PreferenceKeys::searchRecent.name, R"(["安息","光阴"])");
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadActive(engine, "SearchPage");
    QVERIFY(window);
    SearchPageState *state = searchState(window);
    QTRY_VERIFY(state->ready());
    QCOMPARE(findItems(window->contentItem(), "recentSearch").size(), 2);

    find(window, "searchField")->setProperty("text", u"无此词语"_qs);
    // noMatch is waited for rather than a hit count of 0, as the count alone could not tell a
    // finished search from one that has not run yet.
    QTRY_VERIFY(state->noMatch());
    QCOMPARE(text(window, "searchSummary"), u"没有找到“无此词语”"_qs);
    QVERIFY(!find(window, "recentSearches")->isVisible());

    // A recent search fills the field again.
    find(window, "searchField")->setProperty("text", QString());
    QTRY_VERIFY(find(window, "recentSearches")->isVisible());
    // Index 1 is the second stored search, "光阴", so the list has to show the searches in their
    // stored order.
    QVERIFY(click(window, findItems(window->contentItem(), "recentSearch").at(1)));
    QTRY_VERIFY(state->hitCount() > 0);
    QCOMPARE(state->query(), u"光阴"_qs);
}

void TestFindAndReadOn::searchIsOpenedFromTheHomeBarAndCtrlF()
{
    TestPlatform platform;
    platform.clearServerAddress();
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadActive(engine, "MainPage");
    QVERIFY(window);
    QQuickItem *button = nullptr;
    // The button may be created first and become visible later, so both are retried together.
    QTRY_VERIFY((button = find(window, "searchButton")) && button->isVisible());
    QVERIFY(click(window, button));
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("searchPage"));
    QVERIFY(settled(window));
    // Escape leads back to the main page, which the shortcut needs as its starting point in the
    // next part.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("mainPage"));
    QVERIFY(settled(window));

    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("searchPage"));
    QVERIFY(settled(window));
    // Again on the search page: no second page, the field has the keys.
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QObject *navigation = window->findChild<QObject *>("navigation");
    // A depth of 2 is the main page with one search page above it; a second search page would make
    // it 3.
    QCOMPARE(navigation->property("depth").toInt(), 2);
    QVERIFY(find(window, "searchField")->hasActiveFocus());
}

void TestFindAndReadOn::textSizeKeysAndRestart()
{
    TestPlatform platform;
    {
        // The inner scope destroys this engine and its window before the restart, so the second
        // engine can take the size only from what the platform kept.
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadActive(engine, "SettingsPage");
        QVERIFY(window);
        QCOMPARE(text(window, "textSizePercent"), "100%");
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(text(window, "textSizePercent"), "120%");
        // Two steps up led from 100 to 120 percent; three steps down from there end at 90, one
        // step below the normal size.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(text(window, "textSizePercent"), "90%");
        QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(text(window, "textSizePercent"), "100%");
        // Five steps lead from 100 to 160 percent. Steps of ten would end at 150, so the steps are
        // not all equally wide.
        for (int i = 0; i < 5; ++i)
            QVERIFY(click(window, find(window, "textSizeLarger")));
        QTRY_COMPARE(text(window, "textSizePercent"), "160%");
        QVERIFY(!find(window, "textSizeLarger")->property("enabled").toBool()); // the largest step
    }
    // The scale is stored as a factor, not as the percentage shown.
    QCOMPARE(platform.preferences().real(PreferenceKeys::textScale.name), 1.6);

    // The next start sets the reading texts at that size.
    platform.restart();
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, "stage_08", "8.2");
    QVERIFY(window);
    // The card has to be opened first, because the reading text is looked up inside it.
    QVERIFY(click(window, find(window, "cardHeader")));
    QTRY_VERIFY(find(window, "styledText"));
    // The normal size is 14 pixels: 14 times 1.6 is 22.4, rounded to 22.
    QCOMPARE(readingPixelSize(window), qRound(14 * 1.6));
    // No text inside a card is cut: each takes the room it needs.
    QQuickItem *styled = find(window, "styledText");
    // The second condition matters before the layout is done, when both heights can be 0 and the
    // first one would already hold.
    QTRY_VERIFY(styled->height() >= styled->implicitHeight() && styled->implicitHeight() > 0);
    // The shortcut has to reach a text that is already open, without loading the section again.
    QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(readingPixelSize(window), 14);
}

void TestFindAndReadOn::continueReadingAcrossARestart()
{
    TestPlatform platform;
    platform.clearServerAddress();
    qreal left = 0;
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadSection(engine, "stage_08", "8.2");
        QVERIFY(window);
        // Closed cards make a short page; with all of them open there is enough content to scroll
        // to 900.
        QVERIFY(click(window, find(window, "expandAllButton")));
        QQuickItem *flickable = flickableOf(window);
        QTRY_VERIFY(flickable->property("contentHeight").toReal() > 2000);
        flickable->setProperty("contentY", 900);
        // The offset is read back instead of assuming 900, so the comparison below uses what the
        // page really took.
        left = flickable->property("contentY").toReal();
    }
    // Read after the window is gone, so the place must outlast the page it belongs to.
    const std::optional<ReadingPlaces::LastSection> last = ReadingPlaces::lastSection();
    QVERIFY(last);
    QCOMPARE(last->label, u"8.2 爱惜光阴"_qs);
    QCOMPARE(last->offset, left);

    platform.restart();
    ReadingPlaces::forgetRun(); // a new run keeps only what was stored
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadActive(engine, "MainPage");
    QVERIFY(window);
    QTRY_VERIFY(find(window, "continueReadingButton") && find(window, "continueReadingButton")->isVisible());
    QCOMPARE(text(window, "continueReadingText"), u"继续阅读 · 8.2 爱惜光阴"_qs);
    QVERIFY(click(window, find(window, "continueReadingButton")));
    QVERIFY(sectionShown(window));
    QQuickItem *flickable = flickableOf(window);
    // The cards were not kept across the restart, so the offset is as far as the page reaches.
    const qreal reachable = flickable->property("contentHeight").toReal() - flickable->height();
    QTRY_COMPARE(flickable->property("contentY").toReal(), std::min(left, reachable));

    // Within the run, a section opens as it was left: cards and offset.
    QQuickItem *page = topPage(window);
    const int road = cardIndex(findItems(page, "expandableCard"), u"今日当行的路"_qs);
    for (int card : {1, road}) {
        // Opening the first card pushes the later ones down, so each card is scrolled into view
        // just before its header is clicked.
        QQuickItem *item = findItems(page, "expandableCard").at(card);
        scrollTo(flickable, item);
        QVERIFY(click(window, findItem(item, "cardHeader")));
        QTRY_VERIFY(item->property("expanded").toBool());
    }
    // The offset set next must lie within reach: with a view of 600 the content has to be higher
    // than 900.
    QTRY_VERIFY(flickable->property("contentHeight").toReal() > flickable->height() + 300);
    flickable->setProperty("contentY", 300);
    QVERIFY(QQuickTest::qWaitForPolish(window)); // the opened cards finish their layout
    // Taken only after the layout is finished, since growing cards could still change the offset.
    const qreal leftInRun = flickable->property("contentY").toReal();
    QVERIFY(leftInRun > 0);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE(topPage(window)->objectName(), QStringLiteral("mainPage"));
    QVERIFY(settled(window));
    QVERIFY(click(window, find(window, "continueReadingButton")));
    QVERIFY(sectionShown(window));
    // Going back and opening the section again puts another page on top, so the earlier pointer
    // must not be used any more.
    page = topPage(window);
    QList<bool> expanded;
    for (QQuickItem *card : findItems(page, "expandableCard"))
        expanded.append(card->property("expanded").toBool());
    // Every card is compared, so one that opened without having been left open fails as well.
    for (int i = 0; i < expanded.size(); ++i)
        QCOMPARE(expanded[i], i == 1 || i == road);
    QTRY_COMPARE(flickableOf(window)->property("contentY").toReal(), leftInRun);
}

void TestFindAndReadOn::openAllCloseAll()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, "stage_08", "8.2");
    QVERIFY(window);
    QQuickItem *button = find(window, "expandAllButton");
    // Collects the open state of all cards afresh on each call, which lets the retrying checks
    // below see changes.
    const auto states = [&] {
        QList<bool> open;
        for (QQuickItem *card : findItems(window->contentItem(), "expandableCard"))
            open.append(card->property("expanded").toBool());
        return open;
    };
    const qsizetype count = states().size();
    // The third card is used below, so there must be at least three.
    QVERIFY(count > 2);
    QCOMPARE(states(), QList<bool>(count, false));
    QVERIFY(click(window, button));
    QTRY_COMPARE(states(), QList<bool>(count, true));
    // Once any card is open, the button closes them all.
    QQuickItem *third = findItems(window->contentItem(), "expandableCard").at(2);
    scrollTo(flickableOf(window), third);
    QVERIFY(click(window, findItem(third, "cardHeader")));
    QTRY_VERIFY(!states().at(2));
    // With one card closed and the others open, a button that merely opened what is closed would
    // end with all open; the expected result is all closed.
    QVERIFY(click(window, button));
    QTRY_COMPARE(states(), QList<bool>(count, false));
}

void TestFindAndReadOn::readOnChain_data()
{
    QTest::addColumn<QString>("stageId");
    QTest::addColumn<QString>("sectionId");
    // A step is the card's label, a full-width colon and its target joined together, as in
    // "驻足：围炉".
    QTest::addColumn<QStringList>("chain"); // each read-on card's label and title, clicked in turn
    QTest::addColumn<QString>("lastPage");
    QTest::newRow("walker notes, stopover, next stage")
        << "stage_22" << "22.5"
        << QStringList{u"下一里：行者须知 · 守火的人"_qs, u"驻足：围炉"_qs, u"下一程：第 23 程 庄稼的工人"_qs}
        << "stagePage";
}

void TestFindAndReadOn::readOnChain()
{
    QFETCH(QString, stageId);
    QFETCH(QString, sectionId);
    QFETCH(QStringList, chain);
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine, stageId, sectionId);
    QVERIFY(window);
    for (const QString &step : chain) {
        QQuickItem *card = nullptr;
        // The lookup starts from the top page, so that a card on a page further down the stack is
        // not taken for this one.
        QTRY_VERIFY((card = findItem(topPage(window), "readOnCard")) && card->isVisible());
        QCOMPARE(card->property("label").toString() + u"："_qs + card->property("target").toString(), step);
        // Section pages and stopover pages name their scrolling area differently; whichever one
        // the top page has is used.
        scrollTo(findItem(topPage(window), "sectionScroller") ? findItem(topPage(window), "sectionScroller")
                                                              : findItem(topPage(window), "stopoverScroller"),
                 card);
        QVERIFY(click(window, card));
        // The click has worked once the top page no longer holds the same card. The last page may
        // have none at all, and null differs from the old card too. The old pointer is only
        // compared here, never followed, as its page may be gone.
        QTRY_VERIFY(settled(window) && findItem(topPage(window), "readOnCard") != card);
    }
    QFETCH(QString, lastPage);
    QTRY_COMPARE(topPage(window)->objectName(), lastPage);
}

void TestFindAndReadOn::afterTheLastStageComesTheConclusion()
{
    // A small index made by hand is enough, because the link is worked out from the JSON and the
    // stage id without any page.
    const QJsonObject index = QJsonDocument::fromJson(R"({"stages":[{"id":"stage_01"},{"id":"stage_02","title":"二"}]})").object();
    QCOMPARE(SectionLinks::nextStageLink(index, "stage_01").value("title").toString(), u"第 2 程 二"_qs);
    QCOMPARE(SectionLinks::nextStageLink(index, "stage_02").value("url").toString(), "ConclusionPage.qml");
    // An id that is not in the index gives an empty link; it must not be mistaken for the last
    // stage and lead to the conclusion.
    QVERIFY(SectionLinks::nextStageLink(index, "stage_09").isEmpty());
}

// As this class too is defined in a source file, its moc output is included directly below.
QTEST_MAIN(TestFindAndReadOn)
#include "tst_find_and_read_on.moc"
