/*
 * Turns simple shapes into one flat list of triangles, three vertices each, without indices.
 * Shapes are built from addTriangle(), directly or through addQuad(), so the order of calls is the
 * order of the list. Soft edges are extra quads whose outer corners are transparent, and
 * interpolation between the corners does the fading. The list grows until clear() is called.
 */
#include "ui/painters/vertex_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QColor transparent(QColor colour)
{
    colour.setAlpha(0);
    return colour;
}

QPointF onCircle(QPointF centre, double radius, int step, int steps)
{
    // A step equal to steps lands on the starting point again, up to rounding, which closes the
    // last segment.
    const double angle = 2 * std::numbers::pi * step / steps;
    return centre + radius * QPointF(std::cos(angle), std::sin(angle));
}

} // namespace

VertexMesh::Vertex VertexMesh::vertex(QPointF point, const QColor &colour)
{
    const double alpha = colour.alphaF();
    // Full red at alpha 128 becomes red 128, alpha 128. A transparent colour becomes all zeros, so
    // fading towards it dims the colour without shifting its hue.
    const auto channel = [alpha](float value) { return (unsigned char)std::lround(value * alpha * 255); };
    return {float(point.x()), float(point.y()), channel(colour.redF()), channel(colour.greenF()),
            channel(colour.blueF()), (unsigned char)colour.alpha()};
}

void VertexMesh::addTriangle(const Vertex &a, const Vertex &b, const Vertex &c)
{
    m_vertices.append(a);
    m_vertices.append(b);
    m_vertices.append(c);
}

void VertexMesh::addQuad(const QPointF (&corners)[4], const QColor (&colours)[4])
{
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must run round
    // the shape; a crossed order would fold it.
    const Vertex v0 = vertex(corners[0], colours[0]);
    const Vertex v2 = vertex(corners[2], colours[2]);
    addTriangle(v0, vertex(corners[1], colours[1]), v2);
    addTriangle(v0, v2, vertex(corners[3], colours[3]));
}

// Like every feathered edge here, the solid part ends half a pixel inside the
// edge and the feather reaches half a pixel beyond, so the covered area is right.
void VertexMesh::addRect(const QRectF &rect, const QColor &colour)
{
    const double l = rect.left(), r = rect.right();
    // A rectangle less than 1 high, such as a dash cut at the road's edge, would turn inside out
    // here; the maximum flattens the solid part to nothing and leaves the two feathers.
    const double t = rect.top() + 0.5, b = std::max(rect.bottom() - 0.5, t);
    addQuad({{l, t}, {r, t}, {r, b}, {l, b}}, {colour, colour, colour, colour});
    addFeather({r, t}, {l, t}, {0, -1}, colour, colour);
    addFeather({l, b}, {r, b}, {0, 1}, colour, colour);
}

int VertexMesh::segmentsFor(double radius)
{
    // Aims at segments about 3 long: radius 18 gives 37.7, so 38. Tiny circles still get 8, and
    // radii above about 23 stay at 48.
    return std::clamp(int(std::ceil(2 * std::numbers::pi * radius / 3)), 8, 48);
}

void VertexMesh::addDisc(QPointF centre, double radius, const QColor &colour)
{
    const double inner = std::max(radius - 0.5, 0.0);
    const double outer = radius + 0.5;
    const QColor clear = transparent(colour);
    // Both rings use the same number of steps, taken from the larger one, so their corners share
    // angles and no gaps open between them.
    const int steps = segmentsFor(outer);
    const Vertex middle = vertex(centre, colour);
    for (int i = 0; i < steps; ++i) {
        const QPointF a = onCircle(centre, inner, i, steps), b = onCircle(centre, inner, i + 1, steps);
        const QPointF c = onCircle(centre, outer, i, steps), d = onCircle(centre, outer, i + 1, steps);
        addTriangle(middle, vertex(a, colour), vertex(b, colour));
        // The corners go inner, outer, outer, inner, and the colours must follow that order.
        addQuad({a, c, d, b}, {colour, clear, clear, colour});
    }
}

void VertexMesh::addGlow(QPointF centre, double radius, const QColor &centreColour)
{
    const QColor clear = transparent(centreColour);
    const int steps = segmentsFor(radius);
    const Vertex middle = vertex(centre, centreColour);
    for (int i = 0; i < steps; ++i)
        addTriangle(middle, vertex(onCircle(centre, radius, i, steps), clear),
                    vertex(onCircle(centre, radius, i + 1, steps), clear));
}

void VertexMesh::addLine(QPointF from, QPointF to, double width, const QColor &colour)
{
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // A line without length has no direction, and the division below would fail to give a normal.
    if (length <= 0)
        return;
    const QPointF normal(-along.y() / length, along.x() / length);
    // The two feathers add half a pixel each to the apparent width, so the solid core is 1
    // narrower. Width 1.5 leaves a core of 0.5; at 1 or less only the feathers remain.
    const QPointF half = normal * (std::max(width - 1, 0.0) / 2);
    addQuad({from + half, to + half, to - half, from - half}, {colour, colour, colour, colour});
    addFeather(from + half, to + half, normal, colour, colour);
    addFeather(to - half, from - half, -normal, colour, colour);
}

void VertexMesh::addFeather(QPointF from, QPointF to, QPointF outward, const QColor &fromColour,
                            const QColor &toColour)
{
    // The fade is as wide as outward is long, so a vector that is not unit length would change the
    // softness of the edge.
    addQuad({from, to, to + outward, from + outward},
            {fromColour, toColour, transparent(toColour), transparent(fromColour)});
}
