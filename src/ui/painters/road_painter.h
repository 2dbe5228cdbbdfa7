#pragma once

#include "ui/painters/mesh_item.h"

#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The road behind the welcome hero: a road running up into the distance, its
// centre dashes moving towards the viewer and six glowing footprints breathing.
// Drawn anew on every change of `progress`, as triangles or, on the software
// scene graph, with QPainter; both from the same geometry.
// `progress` is the position in the 26.4 s loop (0 to 1); the loop holds exactly
// 24 dash periods and 11 breaths, so it wraps without a jump.
class RoadPainter : public MeshItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    struct Layout
    {
        double cx; // centre line
        double yb; // near edge, 58 above the bottom
        double yt; // far edge, 300 above the near edge
    };

    static constexpr double kLoopSeconds = 26.4;
    static constexpr int kFootprints = 6;

    explicit RoadPainter(QQuickItem *parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);

    static Layout layout(QSizeF size);
    // How far the dashes have moved from their rest position at `seconds` into the loop.
    static double dashShift(double seconds);
    // Footprint i's brightness (0.65 to 1.0) at `seconds` into the loop.
    static double footprintBrightness(int i, double seconds);
    static QPointF footprintCentre(int i, QSizeF size);
    // Footprints far above or below the canvas are not drawn.
    static bool footprintShown(int i, QSizeF size);
    static void paintRoad(QPainter &painter, QSizeF size, double progress);
    static void buildRoad(VertexMesh &mesh, QSizeF size, double progress);

signals:
    void progressChanged();

protected:
    void buildMesh(VertexMesh &mesh) const override { buildRoad(mesh, size(), m_progress); }
    void paintPicture(QPainter &painter) const override { paintRoad(painter, size(), m_progress); }

private:
    double m_progress = 0;
};
