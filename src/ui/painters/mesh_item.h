#pragma once

#include "ui/painters/vertex_mesh.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// An item drawn as coloured triangles (VertexMesh) rather than a painted texture:
// on a software OpenGL driver a texture as large as the welcome scene's layers
// costs milliseconds to upload and blend each frame, while triangles only cost
// the pixels they cover. The software scene graph draws no custom geometry, so
// there the same picture is painted with QPainter instead.
class MeshItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit MeshItem(QQuickItem *parent = nullptr);

protected:
    // The picture, in item coordinates, both ways.
    virtual void buildMesh(VertexMesh &mesh) const = 0;
    virtual void paintPicture(QPainter &painter) const = 0;
    // An opaque mesh hides what lies behind it, which the renderer then skips.
    void setOpaque(bool opaque) { m_opaque = opaque; }

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QSGNode *meshNode(QSGNode *oldNode);
    QSGNode *pictureNode(QSGNode *oldNode);

    VertexMesh m_mesh;
    bool m_opaque = false;
};
