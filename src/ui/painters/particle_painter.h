#pragma once

#include "ui/painters/mesh_item.h"
#include "ui/painters/particle_field.h"

#include <QtQml/qqmlregistration.h>

// Shows a ParticleField filling the item. A frame ticker in the view calls
// advance() once per displayed frame; the item redraws only when something moved.
class ParticlePainter : public MeshItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 frame READ frame NOTIFY frameChanged)

public:
    explicit ParticlePainter(QQuickItem *parent = nullptr);

    qint64 frame() const { return m_field.frame(); }
    // `elapsedMs`: the ticker's time since it started.
    Q_INVOKABLE void advance(double elapsedMs);

    // Dust first, then each ember's core and its halo over it, in list order.
    static void buildParticles(VertexMesh &mesh, const ParticleField &field);

signals:
    void frameChanged();

protected:
    void buildMesh(VertexMesh &mesh) const override { buildParticles(mesh, m_field); }
    void paintPicture(QPainter &painter) const override { m_field.paint(painter); }
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    ParticleField m_field;
};
