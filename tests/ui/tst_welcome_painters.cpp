/*
 * Compares what the painters produce with numbers worked out by hand: pixels of images, vertices
 * of meshes, elements of a path and plain return values. Tests of looping motion check that the
 * end of a period equals its start, so that a repeating animation shows no jump. The data
 * functions hold the cases, and the function of the same name without `_data` runs once for each
 * row.
 */
#include "ui/painters/night_background.h"
#include "ui/painters/road_painter.h"
#include "ui/painters/vertex_mesh.h"
#include "ui/painters/walker_logo_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

// The road, the night sky and the walker emblem, painted into images or built as
// meshes, without a window.
class TestWelcomePainters : public QObject
{
    Q_OBJECT

private slots:
    void roadLoopWrapsWithoutAJump();
    void dashesMoveOnePeriodPerLoopStep_data();
    void dashesMoveOnePeriodPerLoopStep();
    void footprintsBreathe_data();
    void footprintsBreathe();
    void shortCanvasSkipsTheFarFootprints();
    void groundUndulatesAboutItsLine();
    void emblemShowsRingDiscAndGround();
    void meshColoursArePremultiplied();
    void discFadesOutAtItsRim();
    void nightSkyGradientAndGlow_data();
    void nightSkyGradientAndGlow();
};

namespace {

// Paints one frame of the road. The image starts uninitialised, so without the transparent fill
// two equal frames could differ in pixels the painter leaves alone.
QImage paintedRoad(QSizeF size, double progress)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RoadPainter::paintRoad(painter, size, progress);
    return image;
}

} // namespace

void TestWelcomePainters::roadLoopWrapsWithoutAJump()
{
    const QSizeF size(520, 380);
    const QImage start = paintedRoad(size, 0);
    QCOMPARE(paintedRoad(size, 1), start);
    // Guards against a painter that ignores its progress, which would pass the comparison above.
    QVERIFY(paintedRoad(size, 0.01) != start);

    // The same for the triangles drawn on a graphics card.
    const auto bytes = [size](double progress) {
        VertexMesh mesh;
        RoadPainter::buildRoad(mesh, size, progress);
        const auto &vertices = mesh.vertices();
        // This constructor copies the bytes, so they outlive the local mesh.
        return QByteArray(reinterpret_cast<const char *>(vertices.constData()),
                          vertices.size() * qsizetype(sizeof(VertexMesh::Vertex)));
    };
    QCOMPARE(bytes(1), bytes(0));
    QVERIFY(bytes(0.01) != bytes(0));
}

// The dashes shift by 26 in 1.1 seconds and then start again: 0.55 / 1.1 × 26 = 13. The loop of
// 26.4 seconds holds exactly 24 such periods, so it ends with a shift of 0.
void TestWelcomePainters::dashesMoveOnePeriodPerLoopStep_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("shift");
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("half a period") << 0.55 << 13.0;
    QTest::newRow("a whole period") << 1.1 << 0.0;
    QTest::newRow("end of the loop") << 26.4 << 0.0;
}

void TestWelcomePainters::dashesMoveOnePeriodPerLoopStep()
{
    QFETCH(double, seconds);
    QFETCH(double, shift);
    // QCOMPARE allows doubles a relative error, which is no room at all next to 0. Adding 1 to
    // both sides lets a tiny rounding error pass.
    QCOMPARE(RoadPainter::dashShift(seconds) + 1, shift + 1);
}

// Brightness swings between 0.65 and 1.0, with half a breath lasting 1.2 seconds. Footprint 1 runs
// 0.5 seconds behind footprint 0, so its brightest moment is at 0.5 + 1.2 = 1.7.
void TestWelcomePainters::footprintsBreathe_data()
{
    QTest::addColumn<int>("footprint");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("brightness");
    QTest::newRow("0 at its phase") << 0 << 0.0 << 0.65;
    QTest::newRow("0 half a breath on") << 0 << 1.2 << 1.0;
    QTest::newRow("1 at its phase") << 1 << 0.5 << 0.65;
    QTest::newRow("1 half a breath on") << 1 << 1.7 << 1.0;
    // The expected value comes from the function itself, one breath of 2.4 seconds later, so this
    // row checks the repetition and not the brightness as such.
    QTest::newRow("1 before its phase") << 1 << 0.0 << RoadPainter::footprintBrightness(1, 2.4);
    // 26.4 seconds are 11 whole breaths, so the footprint must be back where the loop began.
    QTest::newRow("5 at the loop's end") << 5 << 26.4 << RoadPainter::footprintBrightness(5, 0);
}

void TestWelcomePainters::footprintsBreathe()
{
    QFETCH(int, footprint);
    QFETCH(double, seconds);
    QFETCH(double, brightness);
    QCOMPARE(RoadPainter::footprintBrightness(footprint, seconds), brightness);
}

// At a height of 200 the footprints climb out of the canvas. Number 3, centred at -8, is still
// shown, while number 4 at -54 is not.
void TestWelcomePainters::shortCanvasSkipsTheFarFootprints()
{
    const QSizeF size(400, 200);
    const RoadPainter::Layout layout = RoadPainter::layout(size);
    QCOMPARE(layout.yb, 142.0);
    QCOMPARE(layout.yt, -158.0);
    QCOMPARE(RoadPainter::footprintCentre(3, size).y(), -8.0);
    QCOMPARE(RoadPainter::footprintCentre(4, size).y(), -54.0);
    // One entry for each footprint. at() asserts on a bad index, so the list must grow along with
    // kFootprints.
    const QList<bool> shown{true, true, true, true, false, false};
    for (int i = 0; i < RoadPainter::kFootprints; ++i)
        QCOMPARE(RoadPainter::footprintShown(i, size), shown.at(i));
}

void TestWelcomePainters::groundUndulatesAboutItsLine()
{
    const QPainterPath ground = WalkerLogoPainter::groundPath();
    // A move, nine segments (stored as cubic: three elements each), two lines and the close.
    QCOMPARE(ground.elementCount(), 1 + 9 * 3 + 3);
    QCOMPARE(QPointF(ground.elementAt(0)), QPointF(8, 160));
    for (int segment = 0; segment < 9; ++segment) {
        // Qt stores a quadratic segment as a cubic one: recover the quadratic control.
        const QPointF start = ground.elementAt(segment * 3);
        const QPointF c1 = ground.elementAt(1 + segment * 3);
        const QPointF end = ground.elementAt(3 + segment * 3);
        // Raising a quadratic to a cubic puts c1 two thirds of the way from the start to the
        // control, and this solves for the control. In segment 0, c1.y is 156, so the control is
        // at (3 × 156 - 160) / 2 = 154.
        const QPointF control = (3 * c1 - start) / 2;
        QCOMPARE(control.x(), 18.0 + 20 * segment);
        QCOMPARE(control.y(), segment % 2 == 0 ? 154.0 : 166.0);
        QCOMPARE(end, QPointF(28 + 20 * segment, 160));
    }
    QVERIFY(ground.contains(QPointF(100, 185)));
    QVERIFY(!ground.contains(QPointF(100, 150)));
}

void TestWelcomePainters::emblemShowsRingDiscAndGround()
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        WalkerLogoPainter::paintEmblem(painter, QSizeF(200, 200));
    }
    QCOMPARE(image.pixel(100, 100), 0xFF14213Du);  // the disc
    QCOMPARE(image.pixel(100, 180), 0xFFF5D4A0u);  // the ground
    QCOMPARE(image.pixel(100, 8), 0xFFF5D4A0u);    // the ring
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);        // outside the circle
    QCOMPARE(qAlpha(image.pixel(100, 197)), 0);    // the ground stays inside it
}

void TestWelcomePainters::meshColoursArePremultiplied()
{
    const VertexMesh::Vertex v = VertexMesh::vertex({3, 4}, QColor(0xE6, 0xB8, 0x7D, 0x80));
    QCOMPARE(v.x, 3.0f);
    QCOMPARE(v.y, 4.0f);
    QCOMPARE(int(v.a), 0x80);
    // Worked out, red is 230 × 128 / 255 = 115.45, stored as 115, while alpha keeps its 128.
    QCOMPARE(int(v.r), qRound(0xE6 * 0x80 / 255.0));
    QCOMPARE(int(v.b), qRound(0x7D * 0x80 / 255.0));
}

void TestWelcomePainters::discFadesOutAtItsRim()
{
    VertexMesh mesh;
    const QPointF centre(50, 50);
    mesh.addDisc(centre, 4, Qt::white);
    // Nine vertices make three triangles per segment, counted for the outer radius 4 + 0.5.
    QCOMPARE(mesh.vertices().size(), VertexMesh::segmentsFor(4.5) * 9);
    for (const VertexMesh::Vertex &v : mesh.vertices()) {
        const double distance = std::hypot(v.x - centre.x(), v.y - centre.y());
        // The limit lies between the two rings at 3.5 and 4.5, so the rounding of float
        // coordinates cannot put a vertex in the wrong group.
        if (distance > 4.4)
            QCOMPARE(int(v.a), 0);    // half a pixel beyond the rim
        else
            QCOMPARE(int(v.a), 255);  // the centre and half a pixel inside
        QVERIFY(distance < 4.5 + 1e-4);
    }
}

void TestWelcomePainters::nightSkyGradientAndGlow_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QColor>("colour");
    // 1280 × 800: the glow (radius 720 around (640, 820)) reaches neither top corner
    // nor the sides at 40 % height, where the gradient's middle stop lies.
    const QSizeF window(1280, 800);
    QTest::newRow("top left") << window << QPointF(0, 0) << QColor(0x12, 0x0D, 0x08);
    QTest::newRow("middle stop, left edge") << window << QPointF(0, 320) << QColor(0x17, 0x10, 0x08);
    // The window is wider here because at 1280 the bottom corner is only about 640 from the glow's
    // centre, inside its radius of 720. At 2000 the distance is about 1000.
    QTest::newRow("bottom corner of a wide window")
        << QSizeF(2000, 800) << QPointF(2000, 800) << QColor(0x1A, 0x11, 0x0A);
    // Just above the glow's centre: 0x1A of gold over the bottom colour, less 20/720.
    const double glow = 0x1A / 255.0 * (1 - 20.0 / 720);
    QTest::newRow("bottom centre") << window << QPointF(640, 800)
                                   << QColor::fromRgbF(float(0x1A / 255.0 + (0xE6 - 0x1A) / 255.0 * glow),
                                                       float(0x11 / 255.0 + (0xB8 - 0x11) / 255.0 * glow),
                                                       float(0x0A / 255.0 + (0x7D - 0x0A) / 255.0 * glow));
}

void TestWelcomePainters::nightSkyGradientAndGlow()
{
    QFETCH(QSizeF, size);
    QFETCH(QPointF, point);
    QFETCH(QColor, colour);
    NightBackground sky;
    sky.setProperty("topColor", QColor(0x12, 0x0D, 0x08));
    sky.setProperty("middleColor", QColor(0x17, 0x10, 0x08));
    sky.setProperty("middleStop", 0.4);
    sky.setProperty("bottomColor", QColor(0x1A, 0x11, 0x0A));
    sky.setProperty("glowColor", QColor(0xE6, 0xB8, 0x7D, 0x1A));
    // The centre is given in fractions of the size: 0.5 × 1280 = 640 and 1.025 × 800 = 820. The
    // radius is a fraction of the height, 0.9 × 800 = 720.
    sky.setProperty("glowCentre", QPointF(0.5, 1.025));
    sky.setProperty("glowRadius", 0.9);
    const QColor actual = sky.colourAt(point, size);
    // rgb() leaves out the alpha and compares 8-bit channels, so differences below one step do not
    // count.
    QCOMPARE(actual.rgb(), colour.rgb());
}

QTEST_MAIN(TestWelcomePainters)
#include "tst_welcome_painters.moc"
