/*
 * Creates the welcome scene in a real window and checks when it emits `entered` and how its stage
 * column is sized. Each test calls show() first, which fills the platform, clock, engine and
 * window members. Until then they are null, so nothing may advance the clock or tap. cleanup()
 * runs after each test function and data row and takes the members down again.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "test_platform.h"
#include "ui/stepped_animation_driver.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The welcome scene in a window, on an animation clock the test moves by hand.
class TestWelcomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void entersOnceByItself();
    void tapEntersOnceAndStopsTheTimer();
    void twoQuickTapsEnterOnce();
    void stayKeepsTheSceneUntilATap();
    void columnIsAtMost520Wide_data();
    void columnIsAtMost520Wide();
    void shortWindowShrinksTheStageFromTheTop();

private:
    // Shows a fresh scene in a window of `size`; the clock starts at 0.
    QQuickItem *show(QSize size = {1280, 800});
    void tap(QPoint at = {640, 400});

    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<SteppedAnimationDriver> m_clock;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestWelcomePage::initTestCase()
{
    Bootstrap::prepareApplication();
}

// The window goes first because it owns the scene, whose QML objects still need their engine. The
// clock is uninstalled while it still exists.
void TestWelcomePage::cleanup()
{
    m_window.reset();
    m_engine.reset();
    if (m_clock)
        m_clock->uninstall();
    m_clock.reset();
    m_platform.reset();
    // The environment belongs to the whole process, so a value left here would also hold back the
    // scene of later tests.
    qunsetenv("SOLVANE_WELCOME_STAY");
}

// Returns null if the scene cannot be created or the window is not exposed in time, so callers
// verify the result before using it.
QQuickItem *TestWelcomePage::show(QSize size)
{
    m_platform = std::make_unique<TestPlatform>();
    m_clock = std::make_unique<SteppedAnimationDriver>();
    // Installed before the scene is created, so that animations starting at creation already run
    // on this clock.
    m_clock->install();
    m_engine = std::make_unique<QQmlEngine>();
    PageFixture::installAppRoot(*m_engine);
    QQmlComponent component(m_engine.get(), Bootstrap::pageUrl(QStringLiteral("WelcomePage")));
    auto *scene = qobject_cast<QQuickItem *>(component.create());
    if (!scene) {
        qWarning() << component.errors();
        return nullptr;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    // This sets the visual parent only, which does not own the item. Ownership passes to the
    // window through setParent() below.
    scene->setParentItem(m_window->contentItem());
    // The size is set by hand, so a test that resizes the window must resize the scene too.
    scene->setSize(size);
    QQmlEngine::setObjectOwnership(scene, QQmlEngine::CppOwnership);
    scene->setParent(m_window.get());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return scene;
}

void TestWelcomePage::tap(QPoint at)
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
}

void TestWelcomePage::entersOnceByItself()
{
    QQuickItem *scene = show();
    QVERIFY(scene);
    // The string form is needed because QQuickItem has no `entered` member to point to.
    QSignalSpy entered(scene, SIGNAL(entered()));
    // The two checks bracket the moment of entering: not yet at 4150, done by 4250.
    m_clock->advanceTo(4150);
    QCOMPARE(entered.size(), 0);
    m_clock->advanceTo(4250);
    QCOMPARE(entered.size(), 1);
    m_clock->advanceTo(12000);
    QCOMPARE(entered.size(), 1);
}

void TestWelcomePage::tapEntersOnceAndStopsTheTimer()
{
    QQuickItem *scene = show();
    QVERIFY(scene);
    QSignalSpy entered(scene, SIGNAL(entered()));
    m_clock->advanceTo(1000);
    tap();
    QCOMPARE(entered.size(), 1);
    m_clock->advanceTo(9000);
    QCOMPARE(entered.size(), 1);
}

void TestWelcomePage::twoQuickTapsEnterOnce()
{
    QQuickItem *scene = show();
    QVERIFY(scene);
    QSignalSpy entered(scene, SIGNAL(entered()));
    // The clock stays at 0 between the taps, so the second one meets the scene before any
    // animation has moved on.
    tap({100, 780});  // on the pictured tab bar
    tap({100, 780});
    QCOMPARE(entered.size(), 1);
}

void TestWelcomePage::stayKeepsTheSceneUntilATap()
{
    qputenv("SOLVANE_WELCOME_STAY", "1");
    QQuickItem *scene = show();
    QVERIFY(scene);
    QSignalSpy entered(scene, SIGNAL(entered()));
    // Far beyond 4250, by which time the scene has entered without the variable.
    m_clock->advanceTo(10000);
    QCOMPARE(entered.size(), 0);
    tap();
    QCOMPARE(entered.size(), 1);
}

void TestWelcomePage::columnIsAtMost520Wide_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<double>("columnWidth");
    QTest::newRow("wide window") << 1000 << 520.0;
    QTest::newRow("narrow window") << 400 << 400.0;
}

void TestWelcomePage::columnIsAtMost520Wide()
{
    QFETCH(int, windowWidth);
    QFETCH(double, columnWidth);
    QQuickItem *scene = show({windowWidth, 900});
    QVERIFY(scene);
    auto *stageArea = scene->findChild<QQuickItem *>(QStringLiteral("welcomeStage"));
    QVERIFY(stageArea);
    QCOMPARE(stageArea->width(), columnWidth);
    const QPointF left = stageArea->mapToScene(QPointF(0, 0));
    // The column is centred: (1000 - 520) / 2 = 240 for the wide window and 0 for the narrow one.
    QCOMPARE(left.x(), (windowWidth - columnWidth) / 2);
}

void TestWelcomePage::shortWindowShrinksTheStageFromTheTop()
{
    QQuickItem *scene = show({1280, 1400});
    QVERIFY(scene);
    auto *stageArea = scene->findChild<QQuickItem *>(QStringLiteral("welcomeStage"));
    QVERIFY(stageArea);
    // value(0) gives null when there are no children, which the next check catches.
    QQuickItem *stage = stageArea->childItems().value(0);
    QVERIFY(stage);
    QCOMPARE(stage->scale(), 1.0);  // never scaled up
    const double fullHeight = stage->height();

    m_window->resize(1280, 600);
    scene->setSize(QSizeF(1280, 600));
    QTRY_VERIFY(stage->scale() < 1);
    QCOMPARE(stage->height() * stage->scale(), stageArea->height());
    QCOMPARE(stage->height(), fullHeight);  // laid out as before, then scaled
    // The top edge stays put. Scaling about the centre, Qt's default origin, would move it down by
    // height × (1 - scale) / 2.
    QCOMPARE(stage->mapToItem(stageArea, QPointF(0, 0)).y(), 0.0);
    QCOMPARE(stage->mapToItem(stageArea, QPointF(stage->width() / 2, 0)).x(), stageArea->width() / 2);
}

QTEST_MAIN(TestWelcomePage)
#include "tst_welcome_page.moc"
