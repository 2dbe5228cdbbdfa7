#pragma once

#include "ui/painters/mesh_item.h"

#include <QColor>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// A night sky for the welcome scene: a vertical three-stop gradient with a faint
// radial glow over it, opaque. It covers the window, so it is a mesh of coloured
// vertices rather than a texture or a gradient shader (see MeshItem).
class NightBackground : public MeshItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor MEMBER m_top NOTIFY appearanceChanged)
    Q_PROPERTY(QColor middleColor MEMBER m_middle NOTIFY appearanceChanged)
    Q_PROPERTY(QColor bottomColor MEMBER m_bottom NOTIFY appearanceChanged)
    Q_PROPERTY(double middleStop MEMBER m_middleStop NOTIFY appearanceChanged)
    // The glow: its colour at the centre (fading to transparent at the rim), its
    // centre as fractions of the item's size and its radius as a fraction of the shorter side.
    Q_PROPERTY(QColor glowColor MEMBER m_glow NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF glowCentre MEMBER m_glowCentre NOTIFY appearanceChanged)
    Q_PROPERTY(double glowRadius MEMBER m_glowRadius NOTIFY appearanceChanged)

public:
    explicit NightBackground(QQuickItem *parent = nullptr);

    // The opaque colour at a point of an item of `size`.
    QColor colourAt(QPointF point, QSizeF size) const;

signals:
    void appearanceChanged();

protected:
    void buildMesh(VertexMesh &mesh) const override;
    void paintPicture(QPainter &painter) const override;

private:
    QColor m_top, m_middle, m_bottom, m_glow;
    double m_middleStop = 0.5;
    QPointF m_glowCentre{0.5, 1.0};
    double m_glowRadius = 1.0;
};
