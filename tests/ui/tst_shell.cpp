/*
 * Runs the app shell through its stored dark-mode choice, the welcome gate and the tab bar. The
 * tests set up a TestPlatform before anything that uses it. The theme tests work on its secrets
 * map, which the test or setDarkMode fills and readDarkMode reads back. The gate and tab tests
 * then load a window through PageFixture, find items by object name and follow the navigation
 * stack through its depth. In the gate tests the stepped clock has to be installed before the page
 * loads, because the gate's timers run on it.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "ui/solvane_app.h"
#include "ui/stepped_animation_driver.h"

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using PageFixture::findItem;
using PageFixture::load;

namespace {

// A page that exists but is hidden counts as not shown, just like a missing one. The gate tests
// need this difference, since the main page may be created while the welcome page still covers it.
bool mainScreenShown(QQuickWindow *window)
{
    const auto *main = window->findChild<QQuickItem *>("mainPage");
    return main && main->isVisible();
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void onlyTheExactTextTrueIsDark_data();
    void onlyTheExactTextTrueIsDark();
    void unansweredThemeReadStartsLight();
    void toggleWritesFirstThenSwitches();
    void failedWriteKeepsTheMode();

    void gateEntersOnceAndForGood();
    void gateAdvancesByItself();
    void reChosenTabIsANewPage();
    void controlsInsideATabOpenTheirPage_data();
    void controlsInsideATabOpenTheirPage();

private:
    QQuickItem *tabPage(QQuickWindow *window);
    [[nodiscard]] bool clickTab(QQuickWindow *window, int index);
};

void TestShell::initTestCase()
{
    Bootstrap::prepareApplication();
}

void TestShell::onlyTheExactTextTrueIsDark_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("dark");
    QTest::newRow("nothing stored") << std::optional<QString>() << false;
    QTest::newRow("true") << std::optional<QString>("true") << true;
    // From here on the rows are near misses: a comparison that ignored case, trimmed spaces or
    // accepted 1 as true would turn one of them dark and fail.
    QTest::newRow("TRUE") << std::optional<QString>("TRUE") << false;
    QTest::newRow("1") << std::optional<QString>("1") << false;
    QTest::newRow("dark") << std::optional<QString>("dark") << false;
    QTest::newRow("true with a space") << std::optional<QString>("true ") << false;
    QTest::newRow("false") << std::optional<QString>("false") << false;
}

void TestShell::onlyTheExactTextTrueIsDark()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, dark);
    TestPlatform platform;
    // The "nothing stored" row leaves the key out of the map altogether, which is a different case
    // from storing an empty text.
    if (stored)
        platform.secrets().values.insert(SecretKeys::darkMode.name, *stored);
    QCOMPARE(Bootstrap::readDarkMode(1500ms), dark);
}

void TestShell::unansweredThemeReadStartsLight()
{
    TestPlatform platform;
    // The stored text says dark, so a light result can come only from giving up on the read, not
    // from the value.
    platform.secrets().values.insert(SecretKeys::darkMode.name, "true");
    platform.secrets().readDelayMs = 60000;
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(Bootstrap::readDarkMode(200ms), false);
    // The read would take 60000 ms and the limit is 200 ms. The loose bound of 30000 lets a slow
    // machine pass but still fails if the call waits for the full read.
    QVERIFY(elapsed.elapsed() < 30000);
}

void TestShell::toggleWritesFirstThenSwitches()
{
    TestPlatform platform;
    SolvaneApp app(false);
    QSignalSpy changed(&app, &SolvaneApp::darkModeChanged);
    QVERIFY(QCoro::waitFor(app.setDarkMode(true)));
    QVERIFY(app.isDarkMode());
    QCOMPARE(platform.secrets().values.value(SecretKeys::darkMode.name), QString("true"));
    QCOMPARE(changed.size(), 1);

    // Choosing the mode already in force writes again.
    QVERIFY(QCoro::waitFor(app.setDarkMode(true)));
    // One write for each of the two calls: the second is not skipped although the mode is already
    // dark.
    QCOMPARE(platform.secrets().writeCount, 2);

    platform.restart();
    // This read is not given the app object, so it must find the mode in what the toggle stored.
    QVERIFY(Bootstrap::readDarkMode(1500ms));
}

void TestShell::failedWriteKeepsTheMode()
{
    TestPlatform platform;
    platform.secrets().failWrites = true;
    SolvaneApp app(false);
    QSignalSpy changed(&app, &SolvaneApp::darkModeChanged);
    // The failed write has to show in three places: a false result, an unchanged mode and no
    // signal. Switching first and reverting afterwards would restore the mode but still emit, so
    // the count of 0 also pins the order.
    QVERIFY(!QCoro::waitFor(app.setDarkMode(true)));
    QVERIFY(!app.isDarkMode());
    QCOMPARE(changed.size(), 0);
}

// The page is held in the loader's "item" property, so it is fetched anew on each call. The result
// is null when there is no loader or it holds no item, and it goes stale once another tab is
// chosen.
QQuickItem *TestShell::tabPage(QQuickWindow *window)
{
    auto *loader = window->findChild<QQuickItem *>("tabPage");
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}

bool TestShell::clickTab(QQuickWindow *window, int index)
{
    // Tabs are found by zero-based name, so index 1 looks for "tab1". A false result means the
    // click failed, and callers wrap it in QVERIFY to stop there.
    return PageFixture::click(window, PageFixture::find(window, QStringLiteral("tab%1").arg(index)));
}

void TestShell::gateEntersOnceAndForGood()
{
    TestPlatform platform;
    SteppedAnimationDriver clock;  // the gate's timers and the stack's transitions run on it
    clock.install();
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, QString());
    QVERIFY(window);
    auto *welcome = window->findChild<QQuickItem *>("welcomePage");
    QVERIFY(welcome);
    // Read from the page rather than repeated here, so the test keeps up when the gate's delay
    // changes.
    const int autoAdvanceMs = welcome->property("autoAdvance").toInt();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
    clock.advanceTo(1000);
    QTRY_VERIFY(mainScreenShown(window));
    QObject *mainPage = window->findChild<QQuickItem *>("mainPage");
    // Later taps and the whole auto-advance time change nothing; there is one page in the stack.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
    // The target lies autoAdvance plus 1000 ms beyond the point where the tap was handled. With a
    // delay of 3000 that is 5000, so an automatic entry left running would have fired by then.
    clock.advanceTo(1000 + autoAdvanceMs + 1000);
    // The same pointer as before shows that the page was not made a second time, which a check by
    // name alone would miss.
    QCOMPARE(window->findChild<QQuickItem *>("mainPage"), mainPage);
    QCOMPARE(window->findChild<QObject *>("navigation")->property("depth").toInt(), 1);
}

void TestShell::gateAdvancesByItself()
{
    TestPlatform platform;
    SteppedAnimationDriver clock;
    clock.install();
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, QString());
    QVERIFY(window);
    auto *welcome = window->findChild<QQuickItem *>("welcomePage");
    QVERIFY(welcome);
    const int autoAdvanceMs = welcome->property("autoAdvance").toInt();
    // A missing property also converts to 0, so this stops the test before it calculates with a
    // meaningless delay.
    QVERIFY(autoAdvanceMs > 0);
    // The two checks sit 100 ms either side of the deadline: with a delay of 3000 the gate must
    // still be closed at 2900 and open at 3100.
    clock.advanceTo(autoAdvanceMs - 100);
    // The main screen may already be made behind the scene, but it shows only on entering.
    QVERIFY(!mainScreenShown(window));
    clock.advanceTo(autoAdvanceMs + 100);
    QTRY_VERIFY(mainScreenShown(window));
    QTRY_VERIFY(!window->findChild<QQuickItem *>("welcomePage"));
}

void TestShell::reChosenTabIsANewPage()
{
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "MainPage");
    QVERIFY(window);
    // QPointer becomes null when the page is destroyed, which is how the test later sees that
    // leaving the tab removed it.
    QPointer<QQuickItem> home = tabPage(window);
    QVERIFY(home);
    QCOMPARE(home->objectName(), QString("homePage"));

    QVERIFY(clickTab(window, 0));   // already chosen: the same page stays
    QCOMPARE(tabPage(window), home.data());

    QVERIFY(clickTab(window, 1));
    QTRY_COMPARE(tabPage(window)->objectName(), QString("devotionalPage"));
    QTRY_VERIFY(!home);    // only the chosen tab's page exists

    // The first home page is already gone here, so the one found next must be a new object.
    QVERIFY(clickTab(window, 0));
    QTRY_COMPARE(tabPage(window)->objectName(), QString("homePage"));
    QVERIFY(clickTab(window, 2));
    QTRY_COMPARE(tabPage(window)->objectName(), QString("profilePage"));
}

// A tab's page is not on the navigation stack itself; what it opens must still open,
// and the page's back button must lead back to the tabs.
void TestShell::controlsInsideATabOpenTheirPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("opened");
    QTest::newRow("home: preface") << 0 << "prefaceCard" << "prefacePage";
    QTest::newRow("lamps: today's card") << 1 << "todayCard" << "devotionalDetailPage";
    QTest::newRow("profile: gear") << 2 << "settingsButton" << "settingsPage";
    QTest::newRow("profile: prayers") << 2 << "prayerRow" << "prayerPage";
}

void TestShell::controlsInsideATabOpenTheirPage()
{
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QString, opened);
    TestPlatform platform;
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "MainPage");
    QVERIFY(window);
    QVERIFY(clickTab(window, tab));
    QQuickItem *button = nullptr;
    // The search is repeated on each try because the tab's page may still be loading. A width
    // above 0 also waits for layout, not just creation.
    QTRY_VERIFY((button = findItem(window->contentItem(), control)) && button->isVisible()
                && button->width() > 0);
    QObject *navigation = window->findChild<QObject *>("navigation");
    QTRY_VERIFY(!navigation->property("busy").toBool());
    // Emitting the signal directly needs no mouse position, so a control scrolled out of view
    // works too.
    QMetaObject::invokeMethod(button, "clicked");
    // The main page with its tabs counts as 1 and the opened page as 2; the tab's own page adds
    // nothing.
    QTRY_COMPARE(navigation->property("depth").toInt(), 2);
    auto *top = navigation->property("currentItem").value<QQuickItem *>();
    QCOMPARE(top->objectName(), opened);
    QTRY_VERIFY(!navigation->property("busy").toBool());
    // Searched for inside the top page only, so a button of the same name elsewhere in the window
    // cannot be picked.
    QMetaObject::invokeMethod(findItem(top, "backButton"), "clicked");
    QTRY_COMPARE(navigation->property("depth").toInt(), 1);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
