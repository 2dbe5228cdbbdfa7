// The window comes back where the reader left it, and never off every screen.
#include "app/window_placement.h"
#include "services/storage_keys.h"
#include "services/window_geometry.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// The first two tests work on rectangles and stored text, so they do not depend on the screens of
// the machine. The last one moves and maximises a real window.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitsOntoTheScreens_data();
    void fitsOntoTheScreens();
    void storedTextRoundTrips_data();
    void storedTextRoundTrips();
    void maximisedWindowKeepsItsOrdinarySize();
};

namespace {

// The two screens touch at x = 1920, so a window can lie across both.
const QRect kLaptop(0, 0, 1920, 1080);
const QRect kMonitor(1920, 0, 2560, 1440);

} // namespace

void TestWindowPlacement::fitsOntoTheScreens_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("expected");  // null: open at the default place
    const QList<QRect> both{kLaptop, kMonitor};

    QTest::newRow("on the screen") << QRect(100, 80, 1100, 760) << both << QRect(100, 80, 1100, 760);
    QTest::newRow("on the second screen") << QRect(2200, 100, 1100, 760) << both << QRect(2200, 100, 1100, 760);
    // Pushed back until it just fits: 1920 + 2560 - 1100 = 3380 across and 1440 - 760 = 680 down.
    QTest::newRow("hanging over the right edge")
        << QRect(3900, 900, 1100, 760) << both << QRect(3380, 680, 1100, 760);
    // The window covers x from 1500 to 2600, 420 of it on the laptop and 680 on the monitor. It
    // moves wholly onto the monitor, to its left edge at 1920.
    QTest::newRow("across two screens goes to the larger share")
        << QRect(1500, 100, 1100, 760) << both << QRect(1920, 100, 1100, 760);
    QTest::newRow("larger than the screen") << QRect(-50, -50, 3000, 2000) << QList<QRect>{kLaptop} << kLaptop;
    QTest::newRow("monitor unplugged") << QRect(2200, 100, 1100, 760) << QList<QRect>{kLaptop} << QRect();
    QTest::newRow("no screen") << QRect(100, 80, 1100, 760) << QList<QRect>{} << QRect();
    QTest::newRow("too small to be a window") << QRect(100, 80, 100, 60) << both << QRect();
}

void TestWindowPlacement::fitsOntoTheScreens()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, expected);
    // An empty result becomes a null rectangle, so the rows can state "default place" as QRect().
    QCOMPARE(WindowPlacement::fitted(saved, screens).value_or(QRect()), expected);
}

void TestWindowPlacement::storedTextRoundTrips_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QRect>("expected");  // null: nothing usable stored
    // The negative x checks that the minus sign survives and that a window slightly off the screen
    // still counts as usable.
    QTest::newRow("written by the program") << QVariant("-20,40,1100,760") << QRect(-20, 40, 1100, 760);
    QTest::newRow("three numbers") << QVariant("1,2,3") << QRect();
    QTest::newRow("not numbers") << QVariant("a,b,c,d") << QRect();
    QTest::newRow("empty") << QVariant("") << QRect();
    QTest::newRow("another type") << QVariant(qint64(5)) << QRect();
}

void TestWindowPlacement::storedTextRoundTrips()
{
    QFETCH(QVariant, stored);
    QFETCH(QRect, expected);
    TestPlatform platform;
    QVERIFY(platform.preferences().setValue(PreferenceKeys::windowGeometry.name, stored));
    QCOMPARE(WindowGeometry::load().value_or(SavedWindow{}).geometry, expected);
    // Stored text that cannot be used must leave no start properties at all.
    QCOMPARE(WindowPlacement::initialProperties({kLaptop}).isEmpty(), expected.isNull());
}

void TestWindowPlacement::maximisedWindowKeepsItsOrdinarySize()
{
    TestPlatform platform;
    QWindow window;
    window.setGeometry(40, 60, 900, 700);
    window.show();
    const WindowPlacement placement(&window);
    // The spy exists before the resize, so it cannot miss the signal. The width has to differ, 900
    // to 1000, or nothing would be emitted.
    QSignalSpy resized(&window, &QWindow::widthChanged);
    window.setGeometry(50, 70, 1000, 720);
    QTRY_VERIFY(!resized.isEmpty());  // the window system answers in its own time
    QVERIFY(placement.save());
    QCOMPARE(WindowGeometry::load()->geometry, QRect(50, 70, 1000, 720));
    QCOMPARE(WindowGeometry::load()->maximized, false);

    window.showMaximized();
    // The states are a set of flags, so the maximised one is tested as a bit.
    QTRY_VERIFY(window.windowStates() & Qt::WindowMaximized);
    // The window now has its maximised size, yet this save must keep the ordinary 1000 × 720 from
    // before.
    QVERIFY(placement.save());
    // After a restart: the same size to come back to, then maximised again.
    platform.restart();
    QCOMPARE(WindowGeometry::load()->geometry, QRect(50, 70, 1000, 720));
    const QVariantMap properties = WindowPlacement::initialProperties({kLaptop});
    QCOMPARE(properties.value("width").toInt(), 1000);
    QCOMPARE(properties.value("visibility").toInt(), int(QWindow::Maximized));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
