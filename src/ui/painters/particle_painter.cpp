/*
 * Ties a particle field to an item: advance() moves the field and asks for a redraw only if the
 * step took effect, a geometry change resizes the field, and building the mesh turns its current
 * state into discs.
 */
#include "ui/painters/particle_painter.h"

ParticlePainter::ParticlePainter(QQuickItem *parent)
    : MeshItem(parent)
{
}

void ParticlePainter::advance(double elapsedMs)
{
    if (!m_field.step(elapsedMs))
        return;
    emit frameChanged();
    update();
}

void ParticlePainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    MeshItem::geometryChange(newGeometry, oldGeometry);
    // This also runs when the item merely moves; the field ignores an unchanged size, so its
    // particles stay put.
    m_field.resize(newGeometry.size());
}

void ParticlePainter::buildParticles(VertexMesh &mesh, const ParticleField &field)
{
    for (const ParticleField::Dust &d : field.dust())
        mesh.addDisc({d.x, d.y}, d.radius, ParticleField::tint(ParticleField::kDustColour, ParticleField::dustOpacity(d)));
    for (const ParticleField::Ember &e : field.embers()) {
        mesh.addDisc({e.x, e.y}, e.radius,
                     ParticleField::tint(ParticleField::kEmberColour, ParticleField::emberCoreOpacity(e)));
        mesh.addDisc({e.x, e.y}, 2.6 * e.radius,
                     ParticleField::tint(ParticleField::kEmberColour, ParticleField::emberHaloOpacity(e)));
    }
}
