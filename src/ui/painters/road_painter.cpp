/*
 * Draws a tapering road with moving dashes and pulsing footprints purely from a size and a loop
 * position. Progress is turned into seconds, and every position and brightness is computed afresh
 * from that, so no animation state builds up between frames. The QPainter route and the mesh route
 * share the layout and the dash and footprint walkers, each passing its own drawing callback. Both
 * go surface, dashes, footprints, because later shapes lie over earlier ones.
 */
#include "ui/painters/road_painter.h"

#include "ui/painters/welcome_colours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

namespace {

struct Footprint
{
    double offset; // from the centre line
    double height; // above the near edge
    double scale;
    double phase;  // seconds
};

// Prints alternate left and right, and their scale shrinks with height to suggest distance.
// Offsets must stay within the narrowing road: at height 228 its half-width is about 72, and the
// print there sits 22 from the centre.
constexpr Footprint kFootprintTable[RoadPainter::kFootprints] = {
    {-108, 44, 1.0, 0.0}, {88, 74, 1.0, 0.5}, {-66, 120, 0.8, 1.0},
    {56, 150, 0.66, 1.5}, {-30, 196, 0.5, 0.7}, {22, 228, 0.38, 1.2},
};

// Changing this or kBreathSeconds means checking kLoopSeconds too: a loop ending partway through a
// period would make the dashes or the glow jump at the wrap.
constexpr double kDashPeriodSeconds = 1.1;
// Measured from the start of one dash to the start of the next, which leaves a gap of 14.
constexpr double kDashSpacing = 26;
constexpr double kDashLength = 12;
constexpr double kBreathSeconds = 2.4;
constexpr double kFarHalfWidth = 40.8;
constexpr double kNearHalfWidth = 170;

// The road's surface from the far edge (0) to the near one (1).
constexpr std::pair<double, QRgb> kSurface[] = {
    {0, WelcomeColours::roadFar}, {0.55, WelcomeColours::roadMiddle}, {1, WelcomeColours::roadNear}};
const QColor kEdgeColour = QColor::fromRgba(WelcomeColours::roadEdge);
const QColor kDashColour = QColor::fromRgba(WelcomeColours::roadDash);
const QColor kGold = QColor::fromRgba(WelcomeColours::gold);

// The fractional part of x in [0, 1); a value a rounding error short of a whole
// turn counts as the whole turn, so the loop's end matches its start.
double turnFraction(double x)
{
    // Rounding down, not towards zero, keeps negative input in range: a footprint with phase 1.5
    // at second 0 gives -0.625, which becomes 0.375.
    const double fraction = x - std::floor(x);
    return fraction > 1 - 1e-9 ? 0 : fraction;
}

QColor gold(double alpha)
{
    QColor colour = kGold;
    colour.setAlphaF(float(alpha));
    return colour;
}

QPolygonF edgeLine(const RoadPainter::Layout &g)
{
    // The slanted sides lie inside the surface, by 2.2 at the far edge and 5 at the near one, so
    // their stroke falls on the road. The corners run round the shape and the callers close it.
    return {{g.cx - 38.6, g.yt + 1.5}, {g.cx + 38.6, g.yt + 1.5}, {g.cx + 165, g.yb}, {g.cx - 165, g.yb}};
}

// The dashes run down the middle, where the road is at least 80 wide, so clipping
// them to the road only cuts them at its far and near edges.
template <typename Draw>
void forEachDash(const RoadPainter::Layout &g, double seconds, Draw draw)
{
    // Starting one spacing above the far edge lets a dash slide in gradually. With a shift of 20
    // the first one starts 6 above the edge, and only its lower 6 of 12 show.
    for (double y = g.yt - kDashSpacing + RoadPainter::dashShift(seconds); y < g.yb; y += kDashSpacing) {
        const double top = std::max(y, g.yt);
        const double bottom = std::min(y + kDashLength, g.yb);
        // A dash still wholly above the far edge has its bottom above its clipped top, as at shift
        // 0, and must be skipped or it would give a rectangle of negative height.
        if (bottom > top)
            draw(QRectF(g.cx - 1, top, 2, bottom - top));
    }
}

// draw(centre, glow radius, glow colour, core radius, core colour)
template <typename Draw>
void forEachFootprint(QSizeF size, double seconds, Draw draw)
{
    for (int i = 0; i < RoadPainter::kFootprints; ++i) {
        if (!RoadPainter::footprintShown(i, size))
            continue;
        const double k = kFootprintTable[i].scale;
        const double b = RoadPainter::footprintBrightness(i, seconds);
        // One brightness drives both parts, so the glow stays at 28% of the core's opacity
        // throughout the breath.
        draw(RoadPainter::footprintCentre(i, size), 18 * k, gold(0.28 * b), 3 * k, gold(b));
    }
}

void paintSurface(QPainter &painter, const RoadPainter::Layout &g)
{
    const QPolygonF surface{{g.cx - kFarHalfWidth, g.yt}, {g.cx + kFarHalfWidth, g.yt},
                            {g.cx + kNearHalfWidth, g.yb}, {g.cx - kNearHalfWidth, g.yb}};
    QLinearGradient fill(QPointF(g.cx, g.yt), QPointF(g.cx, g.yb));
    for (const auto &[position, colour] : kSurface)
        fill.setColorAt(position, QColor::fromRgba(colour));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPolygon(surface);

    painter.setPen(QPen(kEdgeColour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(edgeLine(g));
}

// The surface in bands between its colour stops, each band's colours exact at its
// corners and so along its height; the slanted sides get a feathered edge.
void buildSurface(VertexMesh &mesh, const RoadPainter::Layout &g)
{
    // Half-width and height are both linear in the fraction, so the corners where two bands meet
    // lie on the same straight sides and leave no kink.
    const auto halfWidth = [](double fraction) { return kFarHalfWidth + (kNearHalfWidth - kFarHalfWidth) * fraction; };
    const auto y = [&g](double fraction) { return g.yt + (g.yb - g.yt) * fraction; };
    const double rise = g.yb - g.yt, spread = kNearHalfWidth - kFarHalfWidth;
    // The left side runs down by rise and left by spread, so this vector is perpendicular to it.
    // With 300 and 129.2 it is about (-0.918, -0.396): left and slightly up, because the road
    // widens downwards. addFeather() needs the unit length.
    const QPointF leftOutward = QPointF(-rise, -spread) / std::hypot(rise, spread);
    const QPointF rightOutward(-leftOutward.x(), leftOutward.y());
    for (size_t band = 0; band + 1 < std::size(kSurface); ++band) {
        const auto [from, fromRgba] = kSurface[band];
        const auto [to, toRgba] = kSurface[band + 1];
        const QColor top = QColor::fromRgba(fromRgba), bottom = QColor::fromRgba(toRgba);
        const QPointF topLeft(g.cx - halfWidth(from), y(from)), topRight(g.cx + halfWidth(from), y(from));
        const QPointF bottomLeft(g.cx - halfWidth(to), y(to)), bottomRight(g.cx + halfWidth(to), y(to));
        mesh.addQuad({topLeft, topRight, bottomRight, bottomLeft}, {top, top, bottom, bottom});
        // Colours follow the order of the points: the left side is given bottom to top, so the
        // bottom colour comes first.
        mesh.addFeather(bottomLeft, topLeft, leftOutward, bottom, top);
        mesh.addFeather(topRight, bottomRight, rightOutward, top, bottom);
    }
    const QPolygonF edges = edgeLine(g);
    for (int i = 0; i < edges.size(); ++i)
        mesh.addLine(edges.at(i), edges.at((i + 1) % edges.size()), 1.5, kEdgeColour);
}

} // namespace

RoadPainter::RoadPainter(QQuickItem *parent)
    : MeshItem(parent)
{
}

void RoadPainter::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

RoadPainter::Layout RoadPainter::layout(QSizeF size)
{
    // The road hangs from the bottom edge and does not scale with the item. At 800 × 600 the
    // centre is 400, the near edge 542 and the far edge 242; below a height of 358 the far edge
    // lies above the item.
    const double yb = size.height() - 58;
    return {size.width() / 2, yb, yb - 300};
}

double RoadPainter::dashShift(double seconds)
{
    return turnFraction(seconds / kDashPeriodSeconds) * kDashSpacing;
}

double RoadPainter::footprintBrightness(int i, double seconds)
{
    const double u = turnFraction((seconds - kFootprintTable[i].phase) / kBreathSeconds);
    // The cosine term rises smoothly from 0 to 1 and back. A print with phase 0.5 is dimmest at
    // 0.5 s and brightest half a breath later, at 1.7 s.
    return 0.65 + 0.35 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * u));
}

QPointF RoadPainter::footprintCentre(int i, QSizeF size)
{
    const Layout g = layout(size);
    return {g.cx + kFootprintTable[i].offset, g.yb - kFootprintTable[i].height};
}

bool RoadPainter::footprintShown(int i, QSizeF size)
{
    const double y = footprintCentre(i, size).y();
    // The margin of 20 exceeds the largest glow radius, 18, so a print is dropped only once none
    // of it could show.
    return y >= -20 && y <= size.height() + 20;
}

void RoadPainter::paintRoad(QPainter &painter, QSizeF size, double progress)
{
    const Layout g = layout(size);
    const double seconds = progress * kLoopSeconds;
    painter.setRenderHint(QPainter::Antialiasing);
    paintSurface(painter, g);
    forEachDash(g, seconds, [&painter](const QRectF &dash) { painter.fillRect(dash, kDashColour); });
    // The outline's pen is still set after the surface; without this each footprint circle would
    // get a stroke.
    painter.setPen(Qt::NoPen);
    forEachFootprint(size, seconds, [&painter](QPointF centre, double glowRadius, const QColor &glowColour,
                                               double coreRadius, const QColor &coreColour) {
        QRadialGradient glow(centre, glowRadius);
        glow.setColorAt(0, glowColour);
        glow.setColorAt(1, gold(0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, glowRadius, glowRadius);
        painter.setBrush(coreColour);
        painter.drawEllipse(centre, coreRadius, coreRadius);
    });
}

void RoadPainter::buildRoad(VertexMesh &mesh, QSizeF size, double progress)
{
    const Layout g = layout(size);
    const double seconds = progress * kLoopSeconds;
    buildSurface(mesh, g);
    forEachDash(g, seconds, [&mesh](const QRectF &dash) { mesh.addRect(dash, kDashColour); });
    forEachFootprint(size, seconds, [&mesh](QPointF centre, double glowRadius, const QColor &glowColour,
                                            double coreRadius, const QColor &coreColour) {
        mesh.addGlow(centre, glowRadius, glowColour);
        mesh.addDisc(centre, coreRadius, coreColour);
    });
}
