/*
 * Checks the arithmetic of the entrance: a clamped progress, an easing curve, and the poses that
 * title, logo, trail and text lines take at given times. Most checks sit at the exact start and
 * end of a movement, with some 10 units inside to catch one that finishes early. Counts grouped by
 * thousands are tested here as well. Nothing is drawn, so the tests run without a GUI application.
 */
#include "ui/painters/welcome_timing.h"

#include <QTest>
#include <cmath>

// The entrance schedule of the welcome scene, checked at the moments that matter.
class TestWelcomeTiming : public QObject
{
    Q_OBJECT

private slots:
    void stageIsClampedProgress_data();
    void stageIsClampedProgress();
    void easeOutFollowsTheCssCurve_data();
    void easeOutFollowsTheCssCurve();
    void titleCharactersArriveOneAfterAnother();
    void logoGrowsAndRises();
    void trailAndCardFinishOnTime();
    void footprintPoseClampsItsProgress_data();
    void footprintPoseClampsItsProgress();
    void countsAreGroupedByThousands_data();
    void countsAreGroupedByThousands();

private:
    // Shared by the test functions, since Qt Test runs them all on one object.
    WelcomeTiming m_timing;
};

// Progress is (t - start) / duration, held between 0 and 1. Halfway is (550 - 150) / 800 = 0.5,
// while 3200 would give 3.81 and is cut to 1.
void TestWelcomeTiming::stageIsClampedProgress_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("expected");
    QTest::newRow("before the start") << 100.0 << 150.0 << 800.0 << 0.0;
    QTest::newRow("at the start") << 150.0 << 150.0 << 800.0 << 0.0;
    QTest::newRow("halfway") << 550.0 << 150.0 << 800.0 << 0.5;
    QTest::newRow("at the end") << 950.0 << 150.0 << 800.0 << 1.0;
    QTest::newRow("long after") << 3200.0 << 150.0 << 800.0 << 1.0;
}

void TestWelcomeTiming::stageIsClampedProgress()
{
    QFETCH(double, t);
    QFETCH(double, start);
    QFETCH(double, duration);
    QFETCH(double, expected);
    QCOMPARE(WelcomeTiming::stage(t, start, duration), expected);
}

void TestWelcomeTiming::easeOutFollowsTheCssCurve_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The ends exactly; inside, values of the CSS curve solved independently, to
    // within a quarter of one 8-bit opacity step.
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("0.1") << 0.1 << 0.160572;
    QTest::newRow("0.25") << 0.25 << 0.378138;
    QTest::newRow("0.5") << 0.5 << 0.684643;
    QTest::newRow("0.75") << 0.75 << 0.906535;
    QTest::newRow("0.9") << 0.9 << 0.982973;
    QTest::newRow("end") << 1.0 << 1.0;
}

void TestWelcomeTiming::easeOutFollowsTheCssCurve()
{
    QFETCH(double, x);
    QFETCH(double, y);
    // The ends must be exact because other tests compare opacities with 0.0, where QCOMPARE leaves
    // no tolerance. Between them 1e-3 is allowed, about a quarter of 1/255.
    const double eased = WelcomeTiming::easeOut(x);
    if (x == 0 || x == 1)
        QCOMPARE(eased, y);
    else
        QVERIFY2(std::abs(eased - y) < 1e-3, qPrintable(QString::number(eased)));
}

void TestWelcomeTiming::titleCharactersArriveOneAfterAnother()
{
    EntrancePose first = m_timing.titleCharacter(0, 550);
    QCOMPARE(first.opacity, 0.0);
    QCOMPARE(first.offsetY, 18.0);
    // Shortly after the start the character must already be faintly visible, so the start cannot
    // lie later than 560.
    QVERIFY(m_timing.titleCharacter(0, 560).opacity > 0);
    first = m_timing.titleCharacter(0, 1100);
    QCOMPARE(first.opacity, 1.0);
    QCOMPARE(first.offsetY, 0.0);

    // The seventh character starts at 550 + 130 × 6 and is complete 550 later.
    QCOMPARE(m_timing.titleCharacter(6, 1330).opacity, 0.0);
    // Ten units before the end, at 540 / 550 = 0.98 of its progress, the character must not be
    // complete yet.
    QVERIFY(m_timing.titleCharacter(6, 1870).opacity < 1);
    const EntrancePose last = m_timing.titleCharacter(6, 1880);
    QCOMPARE(last.opacity, 1.0);
    QCOMPARE(last.offsetY, 0.0);
}

void TestWelcomeTiming::logoGrowsAndRises()
{
    // The logo moves from 150 to 950, the same start and length as the rows of the clamped
    // progress test.
    const EntrancePose start = m_timing.logo(150);
    QCOMPARE(start.opacity, 0.0);
    QCOMPARE(start.scale, 0.85);
    QCOMPARE(start.offsetY, 40.0);
    const EntrancePose end = m_timing.logo(950);
    QCOMPARE(end.opacity, 1.0);
    QCOMPARE(end.scale, 1.0);
    QCOMPARE(end.offsetY, 0.0);
}

void TestWelcomeTiming::trailAndCardFinishOnTime()
{
    // The trail shows from 1050, fully from 1550; its track is lit fully at 3000.
    QCOMPARE(m_timing.trailOpacity(1050), 0.0);
    QCOMPARE(m_timing.trailOpacity(1550), 1.0);
    // Together with the next check this pins the end of the filling between 2990 and 3000.
    QVERIFY(m_timing.trailFill(2990) < 1);
    QCOMPARE(m_timing.trailFill(3000), 1.0);

    // Footprint i starts at 1100 + 200 i; the last is complete at 2400.
    QCOMPARE(m_timing.trailFootprint(0, 1100).opacity, 0.0);
    // Footprint 4 starts at 1100 + 200 × 4 = 1900 and still has its smallest scale there. It takes
    // 500, which gives the end at 2400.
    QCOMPARE(m_timing.trailFootprint(4, 1900).scale, 0.4);
    QVERIFY(m_timing.trailFootprint(4, 2390).scale < 1);
    const EntrancePose lastStep = m_timing.trailFootprint(4, 2400);
    QCOMPARE(lastStep.scale, 1.0);
    QCOMPARE(lastStep.rotation, 0.0);
    // A footprint ends at an opacity of 0.95, not 1, so "complete" must not be tested as full
    // opacity here.
    QCOMPARE(lastStep.opacity, 0.95);

    // The countdown card: hidden and 26 low at 2000, in place at 2700.
    const EntrancePose cardStart = m_timing.line(WelcomeTiming::NextCard, 2000);
    QCOMPARE(cardStart.opacity, 0.0);
    QCOMPARE(cardStart.offsetY, 26.0);
    const EntrancePose cardEnd = m_timing.line(WelcomeTiming::NextCard, 2700);
    QCOMPARE(cardEnd.opacity, 1.0);
    QCOMPARE(cardEnd.offsetY, 0.0);

    // At 3200 the entrance is over: everything is fully shown.
    for (auto line : {WelcomeTiming::Subtitle, WelcomeTiming::Slogan, WelcomeTiming::Motto,
                      WelcomeTiming::Stats, WelcomeTiming::NextCard}) {
        QCOMPARE(m_timing.line(line, 3200).opacity, 1.0);
        QCOMPARE(m_timing.line(line, 3200).offsetY, 0.0);
    }
}

// Each value runs in a straight line with q: opacity 0.95q, scale 0.4 + 0.6q, rotation -14(1 - q).
// At 0.5 that gives 0.475, 0.7 and -7.
void TestWelcomeTiming::footprintPoseClampsItsProgress_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("rotation");
    QTest::newRow("not yet") << 0.0 << 0.0 << 0.4 << -14.0;
    QTest::newRow("halfway") << 0.5 << 0.475 << 0.7 << -7.0;
    QTest::newRow("there") << 1.0 << 0.95 << 1.0 << 0.0;
    // Without clamping, -0.5 would give a scale of 0.1 and a rotation of -21.
    QTest::newRow("below range") << -0.5 << 0.0 << 0.4 << -14.0;
    // Without clamping, 1.5 would give a scale of 1.3 and turn the footprint past upright to 7.
    QTest::newRow("above range") << 1.5 << 0.95 << 1.0 << 0.0;
}

void TestWelcomeTiming::footprintPoseClampsItsProgress()
{
    QFETCH(double, q);
    QFETCH(double, opacity);
    QFETCH(double, scale);
    QFETCH(double, rotation);
    const EntrancePose pose = WelcomeTiming::footprint(q);
    QCOMPARE(pose.opacity, opacity);
    QCOMPARE(pose.scale, scale);
    QCOMPARE(pose.rotation, rotation);
}

void TestWelcomeTiming::countsAreGroupedByThousands_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    // The casts are needed because a row's value must have exactly the type of its column, and a
    // bare 0 is an int.
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("218") << qint64(218) << "218";
    // The rows cover no separator, one separator, a group of zeros that must be kept, and two
    // separators.
    QTest::newRow("2148") << qint64(2148) << "2,148";
    QTest::newRow("218000") << qint64(218000) << "218,000";
    QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
}

void TestWelcomeTiming::countsAreGroupedByThousands()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(WelcomeTiming::formatCount(n), text);
}

QTEST_GUILESS_MAIN(TestWelcomeTiming)
#include "tst_welcome_timing.moc"
