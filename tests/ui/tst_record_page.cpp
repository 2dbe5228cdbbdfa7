/*
 * Loads QML pages into windows over a TestPlatform and checks that the profile page shows what the
 * services have stored, and that text typed on the daily page reaches the preferences. Input
 * enters through the store, item properties, key presses or signals; results are read from named
 * items, from the store, or from a second store opened on a copy of the file. The platform is
 * declared before the engine, so the engine and its pages are destroyed while the platform still
 * exists.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "platform/preferences_store.h"
#include "services/bookmarks.h"
#include "services/completed_days.h"
#include "services/reflections.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "ui/components/record_page_state.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using PageFixture::click;
using PageFixture::findItem;
using PageFixture::findItems;
using PageFixture::load;
using PageFixture::topPage;

namespace {

// What a program started after a kill would find: the file as it is on disk now.
QString reflectionOnDisk(const QString &preferencesFile, QDate day)
{
    // Opening a copy keeps the second store away from the file the running page still writes to.
    // The directory is declared first, so it is removed only after the store on it has been
    // destroyed.
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath("preferences.json");
    // Placeholders stand in for a missing file or reflection, so the caller can go on polling
    // through the time before the first save, and a timeout shows which of the two was missing.
    if (!QFile::copy(preferencesFile, copy))
        return QStringLiteral("<no file>");
    const PreferencesStore store(copy);
    const auto reflection = Reflections::forDay(store, day);
    return reflection ? reflection->text : QStringLiteral("<none>");
}

QString textOf(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

} // namespace

class TestRecordPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Bootstrap::prepareApplication(); }
    void reflectionIsOnDiskWithinASecondOfTyping();
    void profileShowsTheReadersRecord();
    void calendarShowsTheWeeksThatFit();
};

void TestRecordPage::reflectionIsOnDiskWithinASecondOfTyping()
{
    TestPlatform platform;
    const QDate today = platform.clock().now().date();
    QQmlApplicationEngine engine;
    const QVariantMap entry{{"isSunday", false}, {"title", "光"}, {"verse", "我是世界的光。"}, {"reference", "约翰福音 8:12"}};
    QQuickWindow *window = load(engine, "DevotionalDetailPage", {{"entry", entry}});
    QVERIFY(window);
    QQuickItem *field = findItem(topPage(window), "thoughtsField");
    QVERIFY(field);
    field->setProperty("text", "刚写下的感动");

    // The page stays open: nothing but the debounced save puts it on disk.
    QTRY_COMPARE_WITH_TIMEOUT(reflectionOnDisk(platform.preferences().filePath(), today), QString("刚写下的感动"), 1000);
    QCOMPARE(Reflections::forDay(platform.preferences(), today)->reference, QString("约翰福音 8:12"));

    // Typed just before the page closes: saved as it closes.
    field->setProperty("text", "刚写下的感动，再加一句");
    engine.clearComponentCache();
    delete window;
    // No waiting here: the text must already be in the live store when the delete returns. The
    // disk is not looked at this time.
    QCOMPARE(Reflections::forDay(platform.preferences(), today)->text, QString("刚写下的感动，再加一句"));
}

void TestRecordPage::profileShowsTheReadersRecord()
{
    TestPlatform platform;
    const QDateTime now = platform.clock().now(); // Wednesday 4 March 2026, 10:00
    PreferencesStore &store = platform.preferences();
    // One reading lies on 3 March and two on 4 March, the last a minute after the other, which
    // gives the day text below an order to keep: 1.2 before 2.1.
    const qint64 yesterday = now.addDays(-1).toMSecsSinceEpoch();
    store.setString(PreferenceKeys::readMap.name, QStringLiteral(R"({"stage_01.1.1":%1,"stage_01.1.2":%2,"stage_02.2.1":%3})")
                                    .arg(yesterday).arg(now.toMSecsSinceEpoch()).arg(now.addSecs(60).toMSecsSinceEpoch()));
    Bookmarks::add(store, {"stage_01", "1.1", "1.1里 起步", yesterday});
    Bookmarks::add(store, {"stage_02", "2.1", "2.1里 根", now.toMSecsSinceEpoch()});
    Reflections::save(store, {now.date(), "诗篇 23:1", "今天的心得", now.toMSecsSinceEpoch()});
    store.setString(CompletedDays::kKey, R"(["2026-03-03","2026-03-04"])");
    // The stored 5 disagrees with the two completed days above, so a daysCounter of 2 shows that
    // the page does not take its figure from here.
    store.setInteger(PreferenceKeys::devotionalDays.name, 5);

    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "ProfilePage");
    QVERIFY(window);
    QQuickItem *page = topPage(window);

    // 光照天数 counts days, not presses.
    QCOMPARE(textOf(page, "daysCounter"), QString("2"));
    QCOMPARE(textOf(page, "postsCounter"), QString("0"));
    QCOMPARE(textOf(page, "currentStreak"), QString("2 天"));
    QCOMPARE(textOf(page, "longestStreak"), QString("2 天"));
    QCOMPARE(textOf(page, "chosenDayText"), QString("2026年3月4日：第1程 · 1.2、第2程 · 2.1"));
    QQuickItem *grid = findItem(page, "readingCalendarGrid");
    // The grid has a column per week, so Up goes back one day, from 4 to 3 March, and Left goes
    // back seven, from 3 March to 24 February.
    grid->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(textOf(page, "chosenDayText"), QString("2026年3月3日：第1程 · 1.1"));
    QTest::keyClick(window, Qt::Key_Left);
    QCOMPARE(textOf(page, "chosenDayText"), QString("2026年2月24日：未读"));

    QList<QQuickItem *> rows = findItems(page, "bookmarkRow");
    QCOMPARE(rows.size(), 2);
    // Newest first: 2.1 was bookmarked today, 1.1 yesterday. The first remove button below
    // therefore belongs to 2.1.
    QCOMPARE(rows.first()->property("title").toString(), QString("2.1里 根"));
    QCOMPARE(findItems(page, "reflectionItem").size(), 1);
    QVERIFY(!findItem(page, "noReflections")->isVisible());

    QVERIFY(QMetaObject::invokeMethod(findItems(page, "removeBookmarkButton").first(), "clicked"));
    QTRY_COMPARE(findItems(page, "bookmarkRow").size(), 1);
    QVERIFY(!Bookmarks::contains(store, "stage_02", "2.1"));
    QCOMPARE(findItems(page, "bookmarkRow").first()->property("title").toString(), QString("1.1里 起步"));
}

void TestRecordPage::calendarShowsTheWeeksThatFit()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "ProfilePage");
    QVERIFY(window);
    QQuickItem *calendar = findItem(topPage(window), "readingCalendar");
    QVERIFY(calendar);
    window->resize(480, 800);
    QTRY_VERIFY(calendar->width() < 480);
    QTRY_COMPARE(calendar->property("weeks").toInt(), calendar->property("fittingWeeks").toInt());
    const int narrowWeeks = calendar->property("weeks").toInt();
    const qsizetype narrowDays = calendar->property("days").toList().size();

    // A wider page shows more weeks, each a column of seven days, not larger cells.
    window->resize(1280, 800);
    QTRY_VERIFY(calendar->width() > 480);
    QTRY_VERIFY(calendar->property("weeks").toInt() > narrowWeeks);
    const int wideWeeks = calendar->property("weeks").toInt();
    // Only the difference is compared, so a part-filled current week cancels out: going from 10 to
    // 30 weeks would have to add 7 * 20 = 140 days.
    QCOMPARE(calendar->property("days").toList().size(), narrowDays + 7 * (wideWeeks - narrowWeeks));

    RecordPageState state;
    state.setCalendarWeeks(3);
    QCOMPARE(state.calendarWeeks(), RecordPageState::kMinWeeks);
    state.setCalendarWeeks(500);
    QCOMPARE(state.calendarWeeks(), RecordPageState::kMaxWeeks);
}

QTEST_MAIN(TestRecordPage)
#include "tst_record_page.moc"
