/*
 * Drives the real section, profile and search pages against a temporary platform and checks what
 * they do with stored answers. Each test builds its own TestPlatform, so no answer carries over,
 * and the tests can run in any order. Answers are either written through the page's field or put
 * in place with Answers::save() before the page loads. Results are read from the store, from the
 * file on disk or from properties of items found by object name. Page loading and saving finish
 * later, so most checks poll instead of comparing once.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "platform/preferences_store.h"
#include "services/answers.h"
#include "test_platform.h"
#include "ui/pages/search_page_state.h"
#include "ui/pages/section_page_state.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace PageFixture;

// The reader's answers under a section's questions (🌊): written in the field, kept
// through a crash, refused whole when too long, listed on 我的 and found by the search,
// each way back opening the section at the answer.
class TestAnswerPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Bootstrap::prepareApplication(); }
    void theFieldUnderTheQuestionsKeepsTheAnswer();
    void aTextOverTheLimitIsRefusedAndTheKeptOneStays();
    void profileListsAnswersLatestFirstAndOpensAtTheAnswer();
    void searchFindsAnswersAfterTheHandbook();
};

namespace {

const QString kStage = QStringLiteral("stage_08");
const QString kSection = QStringLiteral("8.2");

// What a program started after a kill would find: the file as it is on disk now.
QString answerOnDisk(const QString &preferencesFile)
{
    // A second store on a copy reads only what was written to disk, never the running store's
    // unsaved state. The two placeholder results tell a missing file from a file without this
    // answer, and let a polling caller go on trying.
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath("preferences.json");
    if (!QFile::copy(preferencesFile, copy))
        return QStringLiteral("<no file>");
    const PreferencesStore store(copy);
    const auto answer = Answers::forSection(store, kStage, kSection);
    return answer ? answer->text : QStringLiteral("<none>");
}

bool sectionShown(QQuickWindow *window)
{
    // The top page is looked up again on every try, because after a click the old page may still
    // be on top. That page has no section state, so the wait goes on. Any body other than Loading
    // is accepted once the window has settled.
    return QTest::qWaitFor([&] {
        QQuickItem *page = topPage(window);
        auto *state = page ? page->property("sectionState").value<SectionPageState *>() : nullptr;
        return state && state->body() != SectionPageState::Body::Loading && settled(window);
    });
}

QQuickWindow *loadSection(QQmlApplicationEngine &engine)
{
    QQuickWindow *window = loadActive(engine, "SectionPage",
                                      {{"stageId", kStage}, {"sectionId", kSection}, {"title", "8.2里 爱惜光阴"}});
    return window && sectionShown(window) ? window : nullptr;
}

// The answer field is on the screen, below the page's header.
bool answerInSight(QQuickWindow *window)
{
    QQuickItem *field = find(window, "answerField");
    QQuickItem *scroller = find(window, "sectionScroller");
    if (!field || !scroller)
        return false;
    // Measured relative to the scroller's visible frame. In a scroller 600 high, tops from 56 to
    // 560 pass: only the first 40 pixels of the field must fit, so a tall field still counts.
    const qreal top = field->mapToItem(scroller, QPointF(0, 0)).y();
    return top >= 56 && top + 40 <= scroller->height();
}

} // namespace

void TestAnswerPages::theFieldUnderTheQuestionsKeepsTheAnswer()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine);
    QVERIFY(window);
    // One field, in the 🌊 card, shown while the card is closed.
    const QList<QQuickItem *> fields = findItems(window->contentItem(), "answerField");
    QCOMPARE(fields.size(), 1);
    QQuickItem *card = fields.first();
    // Climbs from the field to the card around it; without such a card the loop ends at null and
    // the next check fails.
    while (card && card->objectName() != "expandableCard")
        card = card->parentItem();
    QVERIFY(card);
    QCOMPARE(card->property("emoji").toString(), QString("🌊"));
    QVERIFY(!card->property("expanded").toBool());

    fields.first()->setProperty("text", "先把时间交给神");
    // The page stays open: nothing but the debounced save puts it on disk.
    QTRY_COMPARE_WITH_TIMEOUT(answerOnDisk(platform.preferences().filePath()), QString("先把时间交给神"), 1000);
    // The title was never typed: it comes from the inputs given in loadSection() and is stored
    // with the answer, so lists can show it without loading the section.
    QCOMPARE(Answers::forSection(platform.preferences(), kStage, kSection)->title, QString("8.2里 爱惜光阴"));

    // Typed just before the page closes: saved as it closes.
    fields.first()->setProperty("text", "先把时间交给神，再排日程");
    engine.clearComponentCache();
    // The comparison below doesn't wait, so the save has to happen while the window is being
    // destroyed; a debounce timer firing later would be too late.
    delete window;
    QCOMPARE(Answers::forSection(platform.preferences(), kStage, kSection)->text, QString("先把时间交给神，再排日程"));

    // Opened again, the field holds it.
    QQmlApplicationEngine again;
    // A new engine and page over the same platform, so the text can only come from the store.
    window = loadSection(again);
    QVERIFY(window);
    QTRY_COMPARE(find(window, "answerField")->property("text").toString(), QString("先把时间交给神，再排日程"));
}

void TestAnswerPages::aTextOverTheLimitIsRefusedAndTheKeptOneStays()
{
    TestPlatform platform;
    // Stored before the page loads, so there is a kept answer that the refused text could
    // overwrite.
    QVERIFY(Answers::save(platform.preferences(), {kStage, kSection, "8.2里 爱惜光阴", "已经保存的回答", 1}));
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadSection(engine);
    QVERIFY(window);
    QQuickItem *field = find(window, "answerField");
    QTRY_COMPARE(field->property("text").toString(), QString("已经保存的回答"));
    QQuickItem *problem = find(window, "answerProblem");
    QVERIFY(!problem->isVisible());

    // Five characters over the limit of 20000 makes 20005, and the message must name both numbers.
    field->setProperty("text", QString(Answers::kMaxTextLength + 5, u'字'));
    QTRY_VERIFY(problem->isVisible());
    QVERIFY2(problem->property("text").toString().contains("回答最多 20000 字，现在有 20005 字"),
             qPrintable(problem->property("text").toString()));
    // Closing the page with the refused text keeps what was kept.
    engine.clearComponentCache();
    delete window;
    QCOMPARE(Answers::forSection(platform.preferences(), kStage, kSection)->text, QString("已经保存的回答"));
}

void TestAnswerPages::profileListsAnswersLatestFirstAndOpensAtTheAnswer()
{
    TestPlatform platform;
    const qint64 now = platform.clock().now().toMSecsSinceEpoch();
    // The older answer, 86400000 ms or one day back, is saved first, so a list in saving order
    // would fail the checks below.
    QVERIFY(Answers::save(platform.preferences(), {"stage_01", "1.1", "1.1里 起步", "早先的回答", now - 86400000}));
    QVERIFY(Answers::save(platform.preferences(), {kStage, kSection, "8.2里 爱惜光阴", "新近的回答\n第二行", now}));
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadActive(engine, "ProfilePage");
    QVERIFY(window);
    const QList<QQuickItem *> rows = findItems(topPage(window), "answerRow");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first()->property("title").toString(), QString("8.2里 爱惜光阴"));
    // The date follows from the fake clock, which keeps it the same on every run. Only the first
    // line of the answer is shown; the second must not appear.
    QCOMPARE(rows.first()->property("subtitle").toString(), QString("2026年3月4日：新近的回答"));
    QVERIFY(!find(window, "noAnswers")->isVisible());

    // Emits the row's signal directly, so the row needn't be in view.
    QVERIFY(QMetaObject::invokeMethod(rows.first(), "clicked"));
    QVERIFY(sectionShown(window));
    QCOMPARE(topPage(window)->property("focusAnswer").toBool(), true);
    QTRY_VERIFY(answerInSight(window));
}

void TestAnswerPages::searchFindsAnswersAfterTheHandbook()
{
    TestPlatform platform;
    // The phrase searched for below is in this answer and must also occur in the handbook sample,
    // or there would be no order to check.
    QVERIFY(Answers::save(platform.preferences(), {kStage, kSection, "8.2里 爱惜光阴", "我要把另一个房间留给安静", 1}));
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadActive(engine, "SearchPage");
    QVERIFY(window);
    auto *state = topPage(window)->property("searchState").value<SearchPageState *>();
    QVERIFY(state);
    QTRY_VERIFY(state->ready());

    find(window, "searchField")->setProperty("text", "另一个房间");
    // The answer accounts for one hit, so more than one means the handbook was found as well.
    // Otherwise the loop over the earlier groups could pass without checking anything.
    QTRY_VERIFY(state->hitCount() > 1);
    const QVariantMap last = state->groups().constLast().toMap();
    QCOMPARE(last.value("title").toString(), QString("我的回答"));
    const QVariantList mine = last.value("hits").toList();
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().toMap().value("title").toString(), QString("8.2里 爱惜光阴"));
    // Every group before it is the handbook's.
    for (qsizetype i = 0; i + 1 < state->groups().size(); ++i)
        QVERIFY(!state->groups().at(i).toMap().value("mine").toBool());

    // The answers' group comes last, so its hit should be the last row; the visible tag confirms
    // that the right row was taken.
    QQuickItem *hit = findItems(window->contentItem(), "searchHit").constLast();
    QVERIFY(findItem(hit, "answerTag")->isVisible());
    // The click needs the row on the screen, and waiting for the polish lets the layout catch up
    // with the scrolling first.
    scrollTo(find(window, "searchResults"), hit);
    QVERIFY(QQuickTest::qWaitForPolish(window));
    QVERIFY(click(window, hit));
    QVERIFY(sectionShown(window));
    QCOMPARE(topPage(window)->property("focusAnswer").toBool(), true);
    QTRY_VERIFY(answerInSight(window));
}

QTEST_MAIN(TestAnswerPages)
#include "tst_answer_pages.moc"
