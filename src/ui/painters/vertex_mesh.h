#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

// Coloured triangles for the scene graph: shapes with per-vertex colour (and so
// linear and radial gradients), with a one-pixel feathered edge standing in for
// anti-aliasing. The storage is kept from frame to frame; clear() keeps it.
class VertexMesh
{
public:
    // Premultiplied colour, the layout of the scene graph's coloured point.
    struct Vertex
    {
        float x, y;
        unsigned char r, g, b, a;
    };

    void clear() { m_vertices.clear(); }
    const QList<Vertex> &vertices() const { return m_vertices; }

    static Vertex vertex(QPointF point, const QColor &colour);

    void addTriangle(const Vertex &a, const Vertex &b, const Vertex &c);
    // A four-sided shape, corners in order, each with its own colour.
    void addQuad(const QPointF (&corners)[4], const QColor (&colours)[4]);
    // Axis-aligned; top and bottom edges feathered over one pixel.
    void addRect(const QRectF &rect, const QColor &colour);
    // A filled circle with a feathered rim.
    void addDisc(QPointF centre, double radius, const QColor &colour);
    // A circle fading from `centre` colour in its middle to transparent at `radius`.
    void addGlow(QPointF centre, double radius, const QColor &centreColour);
    // A straight line of `width` with feathered sides.
    void addLine(QPointF from, QPointF to, double width, const QColor &colour);
    // The feathered outer edge of a filled shape's side running from `from` to `to`,
    // `outward` pointing away from the shape (unit length).
    void addFeather(QPointF from, QPointF to, QPointF outward, const QColor &fromColour, const QColor &toColour);

    // Segments for a circle of `radius`: enough that no chord strays half a pixel.
    static int segmentsFor(double radius);

private:
    QList<Vertex> m_vertices;
};
