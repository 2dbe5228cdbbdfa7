/*
 * Bridges an item's picture to the scene graph. updatePaintNode() picks the path by graphics API:
 * meshNode() copies the subclass's triangles into a geometry node, pictureNode() paints an image
 * and uploads it as a texture. Either node is kept between frames and refilled, and each path
 * casts the old node to its own type, so a node must come back to the path that made it.
 */
#include "ui/painters/mesh_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGSimpleTextureNode>
#include <QSGVertexColorMaterial>
#include <memory>

namespace {

// meshNode() copies vertices straight into the scene graph's buffer, so both types need the same
// size.
static_assert(sizeof(VertexMesh::Vertex) == sizeof(QSGGeometry::ColoredPoint2D));

// A texture node that frees each picture when the next one replaces it.
class PictureNode : public QSGSimpleTextureNode
{
public:
    void setPicture(QSGTexture *texture)
    {
        // The node switches to the new texture before reset() deletes the old one, so it never
        // points at a freed texture.
        setTexture(texture);
        m_texture.reset(texture);
    }

private:
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

MeshItem::MeshItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag Qt does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void MeshItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are in item coordinates, so a mere move needs no rebuild.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *MeshItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    const bool software = window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    return software ? pictureNode(oldNode) : meshNode(oldNode);
}

QSGNode *MeshItem::meshNode(QSGNode *oldNode)
{
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto *material = new QSGVertexColorMaterial;
        // Read only when the node is created, so setOpaque() has to be called before the first
        // frame.
        material->setFlag(QSGMaterial::Blending, !m_opaque);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    m_mesh.clear();
    buildMesh(m_mesh);
    QSGGeometry *geometry = node->geometry();
    const auto &vertices = m_mesh.vertices();
    // Grows to the largest frame so far and stays there.
    if (geometry->vertexCount() != vertices.size())
        geometry->allocate(int(vertices.size()));
    std::copy(vertices.cbegin(), vertices.cend(),
              reinterpret_cast<VertexMesh::Vertex *>(geometry->vertexDataAsColoredPoint2D()));
    // The scene graph does not notice changed vertex data by itself.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode *MeshItem::pictureNode(QSGNode *oldNode)
{
    auto *node = static_cast<PictureNode *>(oldNode);
    if (!node)
        node = new PictureNode;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // An item of 200 by 100 at ratio 1.5 gets 300 by 150 pixels, while the painter still works in
    // item coordinates.
    QImage image((size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The scope ends the painter before the image is handed on.
        QPainter painter(&image);
        paintPicture(painter);
    }
    node->setPicture(window()->createTextureFromImage(image));
    node->setRect(boundingRect());
    return node;
}
