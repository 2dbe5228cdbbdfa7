/*
 * Steps a ParticleField by hand and checks where its dust and embers go and how opaque they are.
 * resize() fills the field and step() takes the time in milliseconds since the start, not the time
 * since the last frame. The field turns the difference between two steps into a number of 60 fps
 * frames, at most three, and scales each movement by it. The edge tests place single particles
 * through dustAt() and emberAt(), and script the random numbers so that the new places can be
 * worked out exactly.
 */
#include "ui/painters/particle_field.h"

#include <QTest>
#include <cmath>
#include <numbers>

// The dust and ember field, stepped by hand with a scripted random source.
class TestParticleField : public QObject
{
    Q_OBJECT

private slots:
    void particlesAppearWithTheFirstRealSize();
    void firstFrameMovesNothing();
    void longPauseMovesThreeFramesAtMost_data();
    void longPauseMovesThreeFramesAtMost();
    void dustReentersAtTheFarEdges();
    void emberIsRebornLowInTheMiddle();
    void opacitiesStayInTheirRanges_data();
    void opacitiesStayInTheirRanges();
};

namespace {

// Hands out the listed values in turn, then `rest` for ever.
struct ScriptedRandom
{
    QList<double> values;
    double rest = 0.5;
    qsizetype next = 0;
    double operator()() { return next < values.size() ? values.at(next++) : rest; }
};

// The lambda shares ownership of the script, so a test can change `values` after the field has
// taken its copy of the function, and the script lives as long as either needs it.
std::function<double()> scripted(std::shared_ptr<ScriptedRandom> random)
{
    return [random] { return (*random)(); };
}

} // namespace

void TestParticleField::particlesAppearWithTheFirstRealSize()
{
    ParticleField field;
    // Without a size there is nothing to move: step() returns false and the frame count stays 0.
    QVERIFY(!field.step(16));
    QCOMPARE(field.frame(), 0);
    // A size with one side at zero is not a real size and must not create particles.
    field.resize(QSizeF(0, 300));
    QVERIFY(field.dust().isEmpty());

    field.resize(QSizeF(400, 300));
    QCOMPARE(field.dust().size(), ParticleField::kDustCount);
    QCOMPARE(field.embers().size(), ParticleField::kEmberCount);
    for (const auto &ember : field.embers()) {
        // Embers start in the middle of the width, from 128 to 272 of 400, and in the lower part
        // of the height, from 165 to 300 of 300.
        QVERIFY(ember.x >= 400 * 0.32 && ember.x <= 400 * 0.68);
        QVERIFY(ember.y >= 300 * 0.55 && ember.y <= 300);
    }

    // The same size keeps every particle; a new size makes them all anew.
    const double firstX = field.dust().first().x;
    field.resize(QSizeF(400, 300));
    QCOMPARE(field.dust().first().x, firstX);
    field.resize(QSizeF(800, 300));
    QCOMPARE(field.dust().size(), ParticleField::kDustCount);
    QVERIFY(field.dust().first().x != firstX);
}

void TestParticleField::firstFrameMovesNothing()
{
    ParticleField field;
    field.resize(QSizeF(400, 300));
    // Copied by value, because the field overwrites its particles in place and a reference would
    // show the new position.
    const ParticleField::Dust before = field.dust().first();
    // The clock starts at 0, so a step at 0 has no time to cover and returns false.
    QVERIFY(!field.step(0));
    QCOMPARE(field.frame(), 0);
    QCOMPARE(field.dust().first().x, before.x);
    QCOMPARE(field.clockMs(), 0.0);
}

void TestParticleField::longPauseMovesThreeFramesAtMost_data()
{
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("k");
    QTest::newRow("one 60 fps frame") << ParticleField::kFrameMs << 1.0;
    QTest::newRow("a 30 fps frame") << 2 * ParticleField::kFrameMs << 2.0;
    // 100 ms is about six frames at 60 fps but counts as three, so particles do not leap after a
    // pause.
    QTest::newRow("100 ms") << 100.0 << 3.0;
    QTest::newRow("a second") << 1000.0 << 3.0;
}

void TestParticleField::longPauseMovesThreeFramesAtMost()
{
    QFETCH(double, dt);
    QFETCH(double, k);
    ParticleField field;
    field.resize(QSizeF(4000, 3000));  // nothing reaches an edge
    const ParticleField::Dust dust = field.dust().first();
    const ParticleField::Ember ember = field.embers().first();
    QVERIFY(field.step(500));
    // The argument is a running time, hence 500 + dt. The clock takes the full time even where the
    // movement is cut to three frames, so the time cut off is not made up later.
    QVERIFY(field.step(500 + dt));
    // frame() counts the calls that moved something, not the 60 fps frames they stand for.
    QCOMPARE(field.frame(), 2);
    QCOMPARE(field.clockMs(), 500 + dt);
    const double k0 = 3;  // the first step, 500 ms after the start
    // With dt of one frame the dust has moved 3 + 1 = 4 times vx. Its phase has grown by 0.04 * 4
    // = 0.16, and the ember has risen by 4 times vy, as y points down.
    QCOMPARE(field.dust().first().x, dust.x + dust.vx * (k0 + k));
    QCOMPARE(field.dust().first().phase, dust.phase + 0.04 * (k0 + k));
    QCOMPARE(field.embers().first().y, ember.y - ember.vy * (k0 + k));
}

void TestParticleField::dustReentersAtTheFarEdges()
{
    auto random = std::make_shared<ScriptedRandom>();
    ParticleField field(scripted(random));
    field.resize(QSizeF(400, 300));
    const auto *storage = field.dust().constData();

    ParticleField::Dust &right = field.dustAt(0);
    // 407.9 + 0.5 is 408.4, past the limit of 400 + 8, so this mote re-enters at -8. It has to
    // start just inside the limit for a single frame to carry it over.
    right.x = 407.9;
    right.y = 100;
    right.vx = 0.5;
    right.vy = 0.1;
    ParticleField::Dust &bottom = field.dustAt(1);
    bottom.x = 200;
    // 307.9 + 0.2 is 308.1, past 300 + 8. A mote leaving at the bottom keeps its x, which only
    // moves on by vx to 200.3.
    bottom.y = 307.9;
    bottom.vx = 0.3;
    bottom.vy = 0.2;

    // The first number drawn in the step sets the new height of mote 0: 300 * 0.25 = 75. Further
    // draws would get 0.5.
    random->values = {0.25};
    random->next = 0;
    QVERIFY(field.step(ParticleField::kFrameMs));
    QCOMPARE(field.dust().at(0).x, -8.0);
    QCOMPARE(field.dust().at(0).y, 300 * 0.25);
    QCOMPARE(field.dust().at(1).x, 200.3);
    QCOMPARE(field.dust().at(1).y, -8.0);
    // Respawns overwrite in place.
    QCOMPARE(field.dust().constData(), storage);
}

void TestParticleField::emberIsRebornLowInTheMiddle()
{
    auto random = std::make_shared<ScriptedRandom>();
    ParticleField field(scripted(random));
    field.resize(QSizeF(400, 300));
    ParticleField::Ember &ember = field.emberAt(0);
    // One frame takes the ember from -9.5 to -10.5, far enough above the top to be reborn.
    ember.y = -9.5;
    ember.vy = 1;

    // The height is drawn first, then the place across.
    random->values = {0.5, 1.0 / 3};
    random->next = 0;
    QVERIFY(field.step(ParticleField::kFrameMs));
    QCOMPARE(field.embers().at(0).y, 300 * (0.6 + 0.4 * 0.5));
    QCOMPARE(field.embers().at(0).x, 400 * (0.32 + 0.36 / 3));
}

void TestParticleField::opacitiesStayInTheirRanges_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("dust");
    QTest::addColumn<double>("core");
    QTest::addColumn<double>("halo");
    // Dust at its strongest base opacity (0.27), embers as drawn.
    QTest::newRow("brightest") << std::numbers::pi / 2 << 0.27 << 0.85 << 0.14;
    // At the low point of the sine dust keeps a fifth of its base, 0.27 * 0.2 = 0.054, and embers
    // a tenth of their peak, so neither goes out completely.
    QTest::newRow("dimmest") << -std::numbers::pi / 2 << 0.054 << 0.085 << 0.014;
}

void TestParticleField::opacitiesStayInTheirRanges()
{
    QFETCH(double, phase);
    QFETCH(double, dust);
    QFETCH(double, core);
    QFETCH(double, halo);
    // Filled by position, so a change in the order of the struct's fields changes what these
    // numbers mean. The phase comes last in both structs.
    const ParticleField::Dust mote{0, 0, 0, 0, 1, 0.27, phase};
    const ParticleField::Ember ember{0, 0, 0, 0, 1, phase};
    QCOMPARE(ParticleField::dustOpacity(mote), dust);
    QCOMPARE(ParticleField::emberCoreOpacity(ember), core);
    QCOMPARE(ParticleField::emberHaloOpacity(ember), halo);
}

QTEST_GUILESS_MAIN(TestParticleField)
#include "tst_particle_field.moc"
