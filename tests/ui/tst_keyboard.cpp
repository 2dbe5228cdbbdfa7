/*
 * Loads QML pages into a window, sends them synthetic key presses and mouse events, and checks
 * what a reader would notice: the depth of the navigation, the focus, the scroll position, the
 * selection, the clipboard and the accessible names. Around each data row, init() and cleanup()
 * make and drop a platform and a local server, while the engine and its window belong to the test
 * function. A test that needs an update calls offerUpdate() before load(), so that the pages start
 * with the offer waiting. The arithmetic of ScrollKeys is checked without a window against fixed
 * numbers, and then again through the keys on real pages.
 */
#include "page_fixture.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "test_server.h"
#include "ui/input/scroll_keys.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using PageFixture::find;
using PageFixture::topPage;

// Makes the optional usable as a column type in the table of scrollTarget_data(). An empty value
// there means that the key is not a scrolling key.
Q_DECLARE_METATYPE(std::optional<qreal>)

// The keyboard and the screen reader on the program's pages: going back, quitting,
// moving through the controls, scrolling and copying text.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void backKeys_data();
    void backKeys();
    void mouseBackButtonGoesBack();
    void welcomeSceneKeys_data();
    void welcomeSceneKeys();
    void dialogsKeepEscape_data();
    void dialogsKeepEscape();
    void ctrlQQuits_data();
    void ctrlQQuits();

    void tabReachesAndKeysPress_data();
    void tabReachesAndKeysPress();
    void everyControlIsNamed_data();
    void everyControlIsNamed();

    void scrollTarget_data();
    void scrollTarget();
    void revealTarget_data();
    void revealTarget();
    void pagesScroll_data();
    void pagesScroll();
    void selectedTextCopies_data();
    void selectedTextCopies();

private:
    // Gives null instead of failing by itself, since QVERIFY cannot be used in a function that
    // returns a value. Callers check the result before they touch the window.
    QQuickWindow *load(QQmlApplicationEngine &engine, const QString &page, const QVariantMap &properties = {});
    void offerUpdate(bool forced);

    // Made anew for every data row, so the preferences and secrets that offerUpdate() writes go
    // into the current row's object.
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<TestServer> m_server;
};

namespace {

// Looks the object up by its object name. The result goes unchecked into depth(), so call these
// only on a window that load() returned.
QObject *navigation(QQuickWindow *window)
{
    return window->findChild<QObject *>("navigation");
}

// Depth 1 means that only the first page is left; a page pushed over the main screen makes it 2.
int depth(QQuickWindow *window)
{
    return navigation(window)->property("depth").toInt();
}

QString focusName(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    return item ? item->objectName() : QStringLiteral("<none>");
}

// Presses Tab until `name` has the focus; false when a whole round of the window misses it.
bool tabTo(QQuickWindow *window, const QString &name)
{
    // The name is compared before each press, so a control that already has the focus costs no
    // Tab. The limit of 80 ends the loop when the focus goes round without meeting the name; a
    // page with more stops than that needs a higher one.
    for (int i = 0; i < 80 && focusName(window) != name; ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    return focusName(window) == name;
}

// The explanation and the verse come back as expected values in selectedTextCopies_data(), so
// change them in both places. The verse has no quotation marks here; the page adds them.
QVariantMap devotionalEntry()
{
    return {{"isSunday", false}, {"title", "世上的光"}, {"sourceLabel", "第2程 · 2.1"},
            {"reference", "约翰福音 8:12"}, {"verse", "我是世界的光。"},
            {"explanation", "跟从祂的，就不在黑暗里走，必要得着生命的光。"}};
}

// The controls a screen reader meets in the window, and those of them without a name.
// Items scrolled out of the view count: a screen reader reaches them too.
struct Controls
{
    // Counts named and unnamed controls alike. everyControlIsNamed() uses it to tell whether the
    // page's content has arrived.
    int count = 0;
    QStringList unnamed;
};

// Walks the tree of visual items depth first from the window's content item and collects what
// takes a press, typed text or a Tab stop.
Controls controlsOf(QQuickWindow *window)
{
    Controls controls;
    // A std::function and not auto, because the lambda calls itself by name for the children.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // An item's visibility includes that of its parents, so nothing below a hidden item can be
        // visible and the whole branch can be left out.
        if (!item->isVisible())
            return;
        // A card that opens nothing is a button underneath but takes no focus and no press.
        const bool button = item->inherits("QQuickAbstractButton")
                            && item->property("focusPolicy").toInt() != Qt::NoFocus;
        // Read-only text is no field to type into. It still counts below if Tab stops at it.
        const bool field = item->inherits("QQuickTextInput")
                           || (item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool());
        // The three conditions overlap, for instance in a button that is also a Tab stop; one test
        // for all of them counts such an item once.
        if (button || field || item->activeFocusOnTab()) {
            ++controls.count;
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
            QString name = node ? node->text(QAccessible::Name) : QString();
            // Qt names a button after its text once a screen reader listens.
            if (name.isEmpty() && button)
                name = item->property("text").toString();
            // A name of blanks only is as useless to a listener as none. The class and object name
            // are kept because the failure message has nothing else to find the item by.
            if (name.trimmed().isEmpty())
                controls.unnamed.append(QStringLiteral("%1 %2").arg(item->metaObject()->className(), item->objectName()));
        }
        // Children of a control are visited too, so a button inside a pressable card needs a name
        // of its own.
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    return controls;
}

// The sample's first stage with its index entry, as the home page opens it.
const QVariantMap kStage{{"stageId", "stage_01"},
                         {"stage", QVariantMap{{"stage_persp", "工作源自创造主起初的托付，它的意义早于一切成败。"},
                                               {"intro", "回到创世记的起初：神亲手作工，又把修理看守园子的责任交在人手里。"}}}};

} // namespace

void TestKeyboard::initTestCase()
{
    Bootstrap::prepareApplication();
    // Controls tell screen readers their roles and names only while one listens.
    QAccessible::setActive(true);
}

// QtTest runs this before every data row, and leaves the row's test out if the QVERIFY fails. The
// server runs in each row, but with the address cleared the platform is pointed at it only after
// offerUpdate().
void TestKeyboard::init()
{
    m_platform = std::make_unique<TestPlatform>();
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    // Offline unless a test offers an update.
    m_platform->clearServerAddress();
}

// Runs after the test function has returned, when its local engine and window are already gone, so
// the pages do not outlive the platform they were loaded with.
void TestKeyboard::cleanup()
{
    m_server.reset();
    m_platform.reset();
}

// An empty page name brings up the welcome scene, as welcomeSceneKeys() relies on. A window that
// does not settle counts as not loaded, so tests do not send keys into a running transition.
QQuickWindow *TestKeyboard::load(QQmlApplicationEngine &engine, const QString &page, const QVariantMap &properties)
{
    QQuickWindow *window = PageFixture::loadActive(engine, page, properties);
    return window && PageFixture::settled(window) ? window : nullptr;
}

// Prepares the platform and the server's answers for an update. It has to come before load(), as
// both callers do it, so that everything is in place when the main page starts.
void TestKeyboard::offerUpdate(bool forced)
{
    m_platform->setServerAddress(m_server->origin());
    m_platform->preferences().setString(PreferenceKeys::updateFrequency.name, "immediate");
    m_platform->secrets().values.insert(SecretKeys::deviceId.name, "dev-1");
    // The reply is put together from pieces because only the "force" field differs between rows.
    // The relative download path belongs to the route set below; the two must be changed together.
    const TestServer::Reply offer = TestServer::json(
        R"({"update_available":true,"force":)" + QByteArray(forced ? "true" : "false")
        + R"(,"latest":{"version_name":"1.9.0","version_code":19,"download_url":"dl/solvane-2.zip","sha256":"00"}})");
    m_server->route("/api/v1/update/check", offer);
    TestServer::Reply stalled;
    // The download gets no answer, so the installation is still running when dialogsKeepEscape()
    // presses Escape in the progress dialog.
    stalled.neverAnswer = true;
    m_server->route("/dl/solvane-2.zip", stalled);
}

// "pushed" opens the preface over the main screen first, and "pops" says whether the key must take
// a page away. The rows with a plain Left and with Shift+Escape hold the modifiers to an exact
// match: neither may go back.
void TestKeyboard::backKeys_data()
{
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("pops");
    QTest::newRow("Escape on a page") << true << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Alt+Left on a page") << true << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier)
                                        << true;
    QTest::newRow("Left alone") << true << int(Qt::Key_Left) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Shift+Escape") << true << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << false;
    QTest::newRow("Escape on the main screen") << false << int(Qt::Key_Escape) << Qt::KeyboardModifiers()
                                               << false;
    QTest::newRow("Alt+Left on the main screen") << false << int(Qt::Key_Left)
                                                 << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void TestKeyboard::backKeys()
{
    QFETCH(bool, pushed);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, pops);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "MainPage");
    QVERIFY(window);
    if (pushed) {
        QVERIFY(PageFixture::click(window, find(window, "prefaceCard")));
        QTRY_COMPARE(topPage(window)->objectName(), QString("prefacePage"));
        QVERIFY(PageFixture::settled(window));
    }
    // 2 with the preface pushed, 1 without. For "Escape on a page" the depth goes from 2 to 1, and
    // the second press further down must leave it at 1.
    const int before = depth(window);

    QTest::keyClick(window, Qt::Key(key), modifiers);
    // Going back may be animated, so the depth and the top page are read only once the window has
    // come to rest.
    QVERIFY(PageFixture::settled(window));
    QCOMPARE(depth(window), pops ? before - 1 : before);
    QCOMPARE(topPage(window)->objectName(), QString(pops ? "mainPage" : pushed ? "prefacePage" : "mainPage"));
    if (pops) {
        // Once back on the main screen, the keys leave it there.
        QTest::keyClick(window, Qt::Key(key), modifiers);
        // That nothing happens cannot be polled for: the condition holds from the start. The pause
        // gives a wrong pop time to show.
        QTest::qWait(100);
        QCOMPARE(depth(window), 1);
    }
}

// The mouse's back button follows the same rule as the keys: one click leaves the preface, and
// another on the main screen changes nothing.
void TestKeyboard::mouseBackButtonGoesBack()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "MainPage");
    QVERIFY(window);
    QVERIFY(PageFixture::click(window, find(window, "prefaceCard")));
    QTRY_COMPARE(topPage(window)->objectName(), QString("prefacePage"));
    QVERIFY(PageFixture::settled(window));

    const QPoint middle(window->width() / 2, window->height() / 2);
    QTest::mouseClick(window, Qt::BackButton, {}, middle);
    QVERIFY(PageFixture::settled(window));
    QCOMPARE(topPage(window)->objectName(), QString("mainPage"));
    QTest::mouseClick(window, Qt::BackButton, {}, middle);
    QTest::qWait(100);
    QCOMPARE(depth(window), 1);
}

// The keys that press a button enter the program; the two that go back elsewhere must do nothing
// here. The table has no column for modifiers, so the test itself adds Alt to the Left key.
void TestKeyboard::welcomeSceneKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enters");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << false;
}

void TestKeyboard::welcomeSceneKeys()
{
    QFETCH(int, key);
    QFETCH(bool, enters);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, QString());
    QVERIFY(window);
    QQuickItem *welcome = find(window, "welcomePage");
    QVERIFY(welcome);
    QAccessibleInterface *scene = QAccessible::queryAccessibleInterface(welcome);
    QVERIFY(scene);
    // The whole scene presents itself as one named button, which is how a screen reader can offer
    // to press it.
    QCOMPARE(scene->role(), QAccessible::Button);
    QCOMPARE(scene->text(QAccessible::Name), QString("轻触任意处进入"));

    QTest::keyClick(window, Qt::Key(key), key == Qt::Key_Left ? Qt::AltModifier : Qt::NoModifier);
    if (enters) {
        // The main page may not exist before the scene is left, hence the check for null ahead of
        // the visibility.
        QTRY_VERIFY(find(window, "mainPage") && find(window, "mainPage")->isVisible());
    } else {
        QTest::qWait(200);
        QVERIFY(find(window, "welcomePage"));
        // A main page that is loaded but hidden is accepted here; only a visible one would mean
        // that the key had entered.
        QVERIFY(!find(window, "mainPage") || !find(window, "mainPage")->isVisible());
        QCOMPARE(topPage(window)->objectName(), QString("splashGate"));
    }
    // Holds in both cases: entering adds no page to the navigation, so there is no welcome scene
    // beneath the main page to go back to.
    QCOMPARE(depth(window), 1);
}

// "dialog" is the popup that must be in front when the keys are pressed, and "closes" whether
// Escape may end it. The forced offer is the row where Escape must do nothing at all, neither to
// the dialog nor to the page.
void TestKeyboard::dialogsKeepEscape_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("install");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("closes");
    QTest::newRow("ordinary offer") << false << false << "updateDialog" << true;
    QTest::newRow("forced offer") << true << false << "updateDialog" << false;
    QTest::newRow("running install (cancelled)") << false << true << "updateProgressDialog" << true;
}

// Escape in a dialog is the dialog's alone: it closes what may be closed and never
// takes away the page underneath.
void TestKeyboard::dialogsKeepEscape()
{
    QFETCH(bool, forced);
    QFETCH(bool, install);
    QFETCH(QString, dialog);
    QFETCH(bool, closes);
    offerUpdate(forced);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "MainPage");
    QVERIFY(window);
    QObject *popup = nullptr;
    // The offer has to travel from the local server after the page has loaded, so the wait is
    // longer than the five seconds QTRY_VERIFY allows by default.
    QTRY_VERIFY_WITH_TIMEOUT((popup = window->findChild<QObject *>("updateDialog"))
                             && popup->property("opened").toBool(), 10000);
    // A page above the main screen, under the dialog (as when the offer comes late).
    QQmlExpression push(qmlContext(navigation(window)), navigation(window),
                        "push(Qt.resolvedUrl('PrefacePage.qml'))");
    // Evaluated in the QML context of the navigation object, so that the relative file name
    // resolves from the place where that object is declared.
    push.evaluate();
    QVERIFY(!push.hasError());
    QTRY_COMPARE(topPage(window)->objectName(), QString("prefacePage"));
    QVERIFY(PageFixture::settled(window));
    if (install) {
        QVERIFY(PageFixture::click(window, find(window, "updateNowButton")));
        // From here on popup means the progress dialog and no longer the offer; the comparison
        // after this block confirms that the row looks at the right one.
        QTRY_VERIFY((popup = window->findChild<QObject *>("updateProgressDialog"))
                    && popup->property("opened").toBool());
    }
    QCOMPARE(popup->objectName(), dialog);

    // A closed progress dialog is destroyed.
    const QPointer<QObject> watched(popup);
    // Both ways of going back, with no wait between them, so the second may meet a dialog that is
    // still closing. Neither may get through to the page.
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    if (closes)
        QTRY_VERIFY(!watched || !watched->property("visible").toBool());
    else
        QTest::qWait(300);
    // A destroyed dialog leaves the pointer null, which counts as not visible.
    QCOMPARE(watched && watched->property("visible").toBool(), !closes);
    QVERIFY(PageFixture::settled(window));
    QCOMPARE(topPage(window)->objectName(), QString("prefacePage"));
    // The main page and the preface pushed over it: neither key took one away.
    QCOMPARE(depth(window), 2);

    if (closes) {
        // With the dialog gone, Escape goes back again.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(depth(window), 1);
    }
}

// The last row matters most: a dialog that refuses Escape must still let the reader quit the
// program.
void TestKeyboard::ctrlQQuits_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("forcedUpdate");
    QTest::newRow("main screen") << "MainPage" << false;
    QTest::newRow("welcome scene") << "" << false;
    QTest::newRow("forced update dialog") << "MainPage" << true;
}

void TestKeyboard::ctrlQQuits()
{
    QFETCH(QString, page);
    QFETCH(bool, forcedUpdate);
    if (forcedUpdate)
        offerUpdate(true);
    QQmlApplicationEngine engine;
    // Qt.quit() in QML arrives in C++ as this signal of the engine. The spy is attached before the
    // page loads, so an early quit would be counted too.
    QSignalSpy quit(&engine, &QQmlEngine::quit);
    QQuickWindow *window = load(engine, page);
    QVERIFY(window);
    if (forcedUpdate) {
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QObject *>("updateDialog")
                                 && window->findChild<QObject *>("updateDialog")->property("opened").toBool(),
                                 10000);
    }
    // Q without Ctrl is an ordinary letter. The count is still 0 after it, so the 1 expected below
    // comes from Ctrl+Q.
    QTest::keyClick(window, Qt::Key_Q);
    QCOMPARE(quit.size(), 0);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    QTRY_COMPARE(quit.size(), 1);
}

// An empty "previous" leaves out the way back with Shift+Tab, and an empty "shown" checks the
// button's own text instead of a new page. The named neighbours fix the Tab order: a control added
// between "stageCard_stage_02" and "stageCard_stage_03", for example, breaks the first row.
void TestKeyboard::tabReachesAndKeysPress_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("previous");   // where Shift+Tab goes from the control
    QTest::addColumn<QString>("shown");      // an item that shows once the control was pressed
    const QVariantMap none;
    QTest::newRow("stage card, Return") << "MainPage" << none << "stageCard_stage_03" << int(Qt::Key_Return)
                                        << "stageCard_stage_02" << "stagePage";
    QTest::newRow("preface card, Enter") << "MainPage" << none << "prefaceCard" << int(Qt::Key_Enter) << "searchButton"
                                         << "prefacePage";
    QTest::newRow("tab, Return") << "MainPage" << none << "tab2" << int(Qt::Key_Return) << "tab1"
                                 << "profilePage";
    QTest::newRow("section tile, Space") << "StagePage" << kStage << "sectionCard" << int(Qt::Key_Space)
                                         << "" << "sectionPage";
    QTest::newRow("app bar button, Return") << "ProfilePage" << none << "settingsButton" << int(Qt::Key_Return)
                                            << "readingCalendarGrid" << "settingsPage";
    QTest::newRow("menu row, Return") << "SettingsPage" << none << "privacyRow" << int(Qt::Key_Return)
                                      << "exportRecordRow" << "privacyPolicyPage";
    // A text field on the way lets Tab through.
    QTest::newRow("button after a text field, Return")
        << "DevotionalDetailPage" << QVariantMap{{"entry", devotionalEntry()}} << "completeButton"
        << int(Qt::Key_Return) << "thoughtsField" << "";
    QTest::newRow("today card, Return") << "DevotionalPage" << none << "todayCard" << int(Qt::Key_Return) << ""
                                        << "devotionalDetailPage";
    // Below the fold: Tab scrolls it into sight.
    QTest::newRow("conclusion card, Space") << "MainPage" << none << "conclusionCard" << int(Qt::Key_Space)
                                            << "stageCard_stage_24" << "conclusionPage";
}

void TestKeyboard::tabReachesAndKeysPress()
{
    QFETCH(QString, page);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, previous);
    QFETCH(QString, shown);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, page, properties);
    QVERIFY(window);
    // Content can arrive after its page, and tabTo() does not wait for it, so the control must be
    // there before the first Tab.
    QTRY_VERIFY(find(window, control) && find(window, control)->isVisible());

    QVERIFY2(tabTo(window, control), qPrintable(control + " not reached, focus on " + focusName(window)));
    QQuickItem *ring = find(window, "focusRing");
    QVERIFY(ring && ring->isVisible());
    // The ring must be a child of the very item that has the focus; a visible ring around another
    // control would mislead the reader.
    QCOMPARE(ring->parentItem(), window->activeFocusItem());
    // In sight, scrolled there if need be.
    const QRectF area = ring->parentItem()->mapRectToScene(ring->parentItem()->boundingRect());
    // Scene coordinates have their origin at the window's top left, so the whole height of the
    // control must lie between 0 and the window's height.
    QVERIFY2(area.top() >= 0 && area.bottom() <= window->height(), qPrintable(QString::number(area.top())));
    QVERIFY(PageFixture::shoot(window, "focus-" + control));
    if (!previous.isEmpty()) {
        // Shift+Tab reaches a window as the Backtab key with Shift held. The Tab after it returns
        // the focus, so that the key press below still goes to the control under test.
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(window), previous);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focusName(window), control);
    }

    QTest::keyClick(window, Qt::Key(key));
    if (shown.isEmpty()) {
        // The devotional's completion button: pressed once, it says so.
        QTRY_COMPARE(find(window, control)->property("text").toString(), QString("今日已完成 ✓"));
    } else {
        QTRY_VERIFY(find(window, shown) && find(window, shown)->isVisible());
    }
}

// "atLeast" is a lower bound that shows the content has arrived, not an exact count. A page may
// gain controls freely, but one that drops below its number makes the test time out.
void TestKeyboard::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("main screen") << "MainPage" << QVariantMap() << 29;
    QTest::newRow("stage page") << "StagePage" << kStage << 3;
    QTest::newRow("settings") << "SettingsPage" << QVariantMap() << 9;
    QTest::newRow("profile") << "ProfilePage" << QVariantMap() << 2;
    QTest::newRow("devotional detail") << "DevotionalDetailPage" << QVariantMap{{"entry", devotionalEntry()}} << 3;
    QTest::newRow("prayer list") << "PrayerPage" << QVariantMap() << 2;
}

// What a screen reader meets on the page: every control it can press or type into
// has a name.
void TestKeyboard::everyControlIsNamed()
{
    QFETCH(QString, page);
    QFETCH(QVariantMap, properties);
    QFETCH(int, atLeast);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, page, properties);
    QVERIFY(window);

    // The page's content arrives after the page: ask until its controls are there.
    Controls controls;
    // Each poll walks the window again and replaces the result, so the names judged next are those
    // of the walk that reached the bound.
    QTRY_VERIFY2((controls = controlsOf(window)).count >= atLeast, qPrintable(QString::number(controls.count)));
    QVERIFY2(controls.unnamed.isEmpty(), qPrintable(controls.unnamed.join(", ")));
}

// Each row gives a key and a scroll state, and the contentY to move to. A step that would leave
// the range is cut to its end, and an empty target says that the key is left to others.
void TestKeyboard::scrollTarget_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<qreal>("contentY");
    QTest::addColumn<qreal>("originY");
    QTest::addColumn<qreal>("contentHeight");
    QTest::addColumn<qreal>("topMargin");
    QTest::addColumn<std::optional<qreal>>("target");
    const Qt::KeyboardModifiers none;
    // A 500 high view over 2000 of content: contentY runs from 0 to 1500.
    QTest::newRow("Down") << int(Qt::Key_Down) << none << 100.0 << 0.0 << 2000.0 << 0.0
                          << std::optional<qreal>(148);
    // 0 - 48 is cut to 0. The target is 0 and not empty: the key still counts as a scrolling key
    // at the edge.
    QTest::newRow("Up at the top stays") << int(Qt::Key_Up) << none << 0.0 << 0.0 << 2000.0 << 0.0
                                         << std::optional<qreal>(0);
    QTest::newRow("Up near the top") << int(Qt::Key_Up) << none << 20.0 << 0.0 << 2000.0 << 0.0
                                     << std::optional<qreal>(0);
    // A page is nine tenths of the view, 0.9 * 500 = 450, which keeps a strip of the old text in
    // sight: 100 + 450 = 550.
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << 100.0 << 0.0 << 2000.0 << 0.0
                              << std::optional<qreal>(550);
    // 1400 + 450 = 1850 lies past the end, so the target is 2000 - 500 = 1500.
    QTest::newRow("PageDown near the end") << int(Qt::Key_PageDown) << none << 1400.0 << 0.0 << 2000.0 << 0.0
                                           << std::optional<qreal>(1500);
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << 1000.0 << 0.0 << 2000.0 << 0.0
                            << std::optional<qreal>(550);
    QTest::newRow("Space") << int(Qt::Key_Space) << none << 0.0 << 0.0 << 2000.0 << 0.0
                           << std::optional<qreal>(450);
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 450.0
                                 << 0.0 << 2000.0 << 0.0 << std::optional<qreal>(0);
    QTest::newRow("End") << int(Qt::Key_End) << none << 0.0 << 0.0 << 2000.0 << 0.0
                         << std::optional<qreal>(1500);
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 900.0 << 0.0
                               << 2000.0 << 0.0 << std::optional<qreal>(0);
    // Keys of the number pad carry an extra modifier, which must not make them a different key: 0
    // + 48 = 48.
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0.0 << 0.0
                                 << 2000.0 << 0.0 << std::optional<qreal>(48);
    // The end would be 300 - 500 = -200, before the start. The start wins, so short content stays
    // where it is.
    QTest::newRow("End, content shorter than the view") << int(Qt::Key_End) << none << 0.0 << 0.0 << 300.0
                                                        << 0.0 << std::optional<qreal>(0);
    QTest::newRow("PageDown, content shorter than the view") << int(Qt::Key_PageDown) << none << 0.0 << 0.0
                                                             << 300.0 << 0.0 << std::optional<qreal>(0);
    // A list view's origin moves as its delegates are laid out; the margins lie outside it.
    QTest::newRow("Home with an origin and a margin") << int(Qt::Key_Home) << none << 300.0 << -200.0 << 2000.0
                                                      << 16.0 << std::optional<qreal>(-216);
    // The end is -200 + 2000 + 16 - 500 = 1316, as the start in the row above is -200 - 16 = -216.
    QTest::newRow("End with an origin and margins") << int(Qt::Key_End) << none << 300.0 << -200.0 << 2000.0
                                                    << 16.0 << std::optional<qreal>(1316);
    QTest::newRow("a letter") << int(Qt::Key_A) << none << 0.0 << 0.0 << 2000.0 << 0.0 << std::optional<qreal>();
    // Ctrl is accepted with Home but not with Down, so modifiers are judged for each key and not
    // dropped altogether.
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0.0 << 0.0
                               << 2000.0 << 0.0 << std::optional<qreal>();
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier) << 0.0 << 0.0
                              << 2000.0 << 0.0 << std::optional<qreal>();
}

void TestKeyboard::scrollTarget()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(qreal, contentY);
    QFETCH(qreal, originY);
    QFETCH(qreal, contentHeight);
    QFETCH(qreal, topMargin);
    QFETCH(std::optional<qreal>, target);
    // The view is 500 high in every row, and the one margin column serves for both margins.
    const ScrollKeys::Extent extent{contentY, originY, contentHeight, 500, topMargin, topMargin};
    // Comparing optionals keeps "move to 0" apart from "not a scrolling key", which a plain number
    // could not do.
    QCOMPARE(ScrollKeys::targetY(key, modifiers, extent), target);
}

// Each row gives the contentY that brings an item into view with the least movement, or the old
// one if it is in sight already.
void TestKeyboard::revealTarget_data()
{
    QTest::addColumn<qreal>("contentY");
    QTest::addColumn<qreal>("itemTop");
    QTest::addColumn<qreal>("itemBottom");
    QTest::addColumn<qreal>("topInset");
    QTest::addColumn<qreal>("target");
    // A 500 high view over 2000 of content, showing 600 to 1100; the margin is 16.
    QTest::newRow("in sight") << 600.0 << 700.0 << 800.0 << 0.0 << 600.0;
    // The item's bottom goes 16 above the lower edge of the view: 1300 + 16 - 500 = 816.
    QTest::newRow("below") << 600.0 << 1200.0 << 1300.0 << 0.0 << 816.0;
    QTest::newRow("partly below") << 600.0 << 1050.0 << 1150.0 << 0.0 << 666.0;
    QTest::newRow("above") << 600.0 << 300.0 << 400.0 << 0.0 << 284.0;
    // A header covers the top 56, so the free part starts at 656 and hides the item's top at 620.
    // The target is 620 - 56 - 16 = 548.
    QTest::newRow("under a header") << 600.0 << 620.0 << 700.0 << 56.0 << 548.0;
    // Aligning the bottom would give 1600 + 16 - 500 = 1116 and push the item's beginning out of
    // sight. The top is aligned instead: 900 - 16 = 884.
    QTest::newRow("taller than the view") << 0.0 << 900.0 << 1600.0 << 0.0 << 884.0;
    // 0 - 56 - 16 = -72 is cut to the start of the content.
    QTest::newRow("at the start") << 600.0 << 0.0 << 50.0 << 56.0 << 0.0;
    // 2000 + 16 - 500 = 1516 is cut to the last position, 1500.
    QTest::newRow("at the end") << 0.0 << 1950.0 << 2000.0 << 0.0 << 1500.0;
}

void TestKeyboard::revealTarget()
{
    QFETCH(qreal, contentY);
    QFETCH(qreal, itemTop);
    QFETCH(qreal, itemBottom);
    QFETCH(qreal, topInset);
    QFETCH(qreal, target);
    // Both margins of the view are 0 here, so the 16 in the expected values is added by revealY()
    // itself.
    const ScrollKeys::Extent extent{contentY, 0, 2000, 500, 0, 0};
    QCOMPARE(ScrollKeys::revealY(extent, itemTop, itemBottom, topInset), target);
}

void TestKeyboard::pagesScroll_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("scroller");
    QTest::addColumn<bool>("fromText");   // after a click into a text of the page
    QTest::newRow("home") << "MainPage" << QVariantMap() << "homeScroller" << false;
    QTest::newRow("stage") << "StagePage" << kStage << "stageBody" << false;
    QTest::newRow("stage, from its text") << "StagePage" << kStage << "stageBody" << true;
    QTest::newRow("preface") << "PrefacePage" << QVariantMap() << "prefaceBody" << false;
    QTest::newRow("conclusion, from its text") << "ConclusionPage" << QVariantMap() << "conclusionBody" << true;
    QTest::newRow("privacy policy") << "PrivacyPolicyPage" << QVariantMap() << "privacyScroller" << false;
}

// The keys reach the page's scroller as it opens, and a key press from a control
// inside the page that has no use for the key scrolls too.
void TestKeyboard::pagesScroll()
{
    QFETCH(QString, page);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, scroller);
    QFETCH(bool, fromText);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, page, properties);
    QVERIFY(window);
    QQuickItem *view = nullptr;
    QTRY_VERIFY((view = find(window, scroller)) && view->isVisible());
    // Cards and images lay out over a few frames: wait until the content keeps its height.
    qreal height = -1;
    QTRY_VERIFY(std::exchange(height, view->property("contentHeight").toReal()) == height
                && height > view->height() + 200);
    const auto y = [view] { return view->property("contentY").toReal(); };
    // Not simply 0, since the origin of a list view may lie elsewhere; the expected positions
    // below count from it.
    const qreal top = view->property("originY").toReal();
    const qreal bottom = top + view->property("contentHeight").toReal() - view->height();

    // Takes the share from the program, so this test follows a new value by itself, while the
    // fixed numbers in scrollTarget_data() would have to be changed.
    const qreal screen = view->height() * ScrollKeys::pageShare;
    if (fromText) {
        QQuickItem *text = PageFixture::findItem(view, "styledText");
        QVERIFY(text);
        QVERIFY(PageFixture::click(window, text));
        // Makes sure that the focus is inside the text; otherwise the keys would not start from
        // there and the row would repeat the plain one.
        QVERIFY(window->activeFocusItem() && text->isAncestorOf(window->activeFocusItem()));
    }

    QTest::keyClick(window, Qt::Key_PageDown);
    // A page of content may be shorter than one step. With a view of 600 over 900 from 0, the
    // bottom is 300 and the step 540, so PageDown ends at 300 and the Up after it at 252. The
    // position is compared without waiting: the keys must move the view at once.
    QCOMPARE(y(), std::min(bottom, top + screen));
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(y(), std::min(bottom, top + screen) - ScrollKeys::lineStep);
    QTest::keyClick(window, Qt::Key_End);
    QCOMPARE(y(), bottom);
    QTest::keyClick(window, Qt::Key_PageDown);
    // At either end a further key must leave the view exactly there, without overshooting.
    QCOMPARE(y(), bottom);
    QTest::keyClick(window, Qt::Key_Home);
    QCOMPARE(y(), top);
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(y(), top);

    // The mouse wheel scrolls the same view.
    const QPointF centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
    // A notch of a usual wheel is 120 units, so -360 turns it three notches towards the reader,
    // which moves down the page.
    QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &wheel);
    // Unlike the keys, the wheel may move the view over several frames, hence the wait.
    QTRY_VERIFY(y() > top);
    QVERIFY(y() <= bottom);
}

// An empty "expected" means the text that the item itself reports, for content which comes from
// the handbook and not from this test.
void TestKeyboard::selectedTextCopies_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("text");     // the object holding the text, or its card
    QTest::addColumn<QString>("expected");
    QTest::newRow("devotional explanation") << "DevotionalDetailPage" << QVariantMap{{"entry", devotionalEntry()}}
                                            << "explanation" << "跟从祂的，就不在黑暗里走，必要得着生命的光。";
    QTest::newRow("devotional verse") << "DevotionalDetailPage" << QVariantMap{{"entry", devotionalEntry()}}
                                      << "quotedVerse" << "“我是世界的光。”";
    QTest::newRow("preface card") << "PrefacePage" << QVariantMap() << "whyCard" << "";
    QTest::newRow("section card") << "StagePage" << kStage << "expandableCard" << "";
}

// Text a reader may want to keep: selected with the mouse (here: clicked, then
// Ctrl+A), Ctrl+C copies it. An open section card stays open.
void TestKeyboard::selectedTextCopies()
{
    QFETCH(QString, page);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, page, properties);
    QVERIFY(window);
    QQuickItem *holder = nullptr;
    if (text == "expandableCard") {
        // From the stage page into its first section, and open the first card.
        QTRY_VERIFY(find(window, "sectionCard"));
        QVERIFY(PageFixture::click(window, find(window, "sectionCard")));
        QTRY_VERIFY(find(window, "expandableCard") && find(window, "expandableCard")->isVisible());
        QVERIFY(PageFixture::settled(window));
        QQuickItem *card = find(window, "expandableCard");
        // A card shows its text only when open, so the header is clicked and the text then awaited
        // inside this same card.
        QVERIFY(PageFixture::click(window, PageFixture::findItem(card, "cardHeader")));
        QTRY_VERIFY(PageFixture::findItem(card, "styledText"));
        holder = card;
    } else {
        QTRY_VERIFY((holder = find(window, text)) && holder->isVisible());
    }
    // The row may name the text itself or a card around it. Only an item that has a "selectedText"
    // property can be used directly; in a card the text is looked up.
    QQuickItem *styled = holder->property("selectedText").isValid() ? holder
                                                                    : PageFixture::findItem(holder, "styledText");
    QVERIFY(styled);
    // An item without height has not been laid out yet, and a click could not land in it.
    QTRY_VERIFY(styled->height() > 0);
    if (expected.isEmpty())
        expected = styled->property("text").toString();
    // With an empty text the comparisons below would hold even if nothing was selected or copied.
    QVERIFY(!expected.isEmpty());

    // Emptied first, so that a text left from an earlier row cannot pass for a copy.
    QGuiApplication::clipboard()->clear();
    QVERIFY(PageFixture::click(window, styled));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // Checked before copying, so that a failure shows whether the selection or the copying went
    // wrong.
    QCOMPARE(styled->property("selectedText").toString(), expected);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // The click that put the focus into the text must not count as a click on the card, which
    // would fold it up.
    if (text == "expandableCard")
        QVERIFY(holder->property("expanded").toBool());
}

// Supplies main() and the application object. The include after it is needed because a class with
// Q_OBJECT is declared in a source file, whose generated code has to be compiled along with it.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
