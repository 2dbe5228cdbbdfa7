/*
 * Computes the night sky's colour at a point and supplies it in the two forms MeshItem asks for.
 * buildMesh() samples colourAt() at the corners of a grid and leaves the blending between them to
 * the renderer; paintPicture() samples it for each pixel. Changing a colour, stop or glow property
 * emits appearanceChanged(), which schedules a new frame.
 */
#include "ui/painters/night_background.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Rows are spaced evenly on either side of the middle stop, so the vertical
// gradient is exact; the glow changes so slowly that cells of this size keep it
// within a fraction of one 8-bit step.
constexpr int kColumns = 32;
constexpr int kRowsAbove = 10;
constexpr int kRowsBelow = 16;

// t runs from 0 (all a) to 1 (all b). Alpha is not carried over, so the result is opaque even when
// b is translucent.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

NightBackground::NightBackground(QQuickItem *parent)
    : MeshItem(parent)
{
    setOpaque(true);
    connect(this, &NightBackground::appearanceChanged, this, &QQuickItem::update);
}

QColor NightBackground::colourAt(QPointF point, QSizeF size) const
{
    const double y = size.height() > 0 ? std::clamp(point.y() / size.height(), 0.0, 1.0) : 0;
    // With the middle stop at 0.5, a point at 0.75 of the height lies halfway between the middle
    // and bottom colours.
    const QColor base = y <= m_middleStop ? mix(m_top, m_middle, y / m_middleStop)
                                          : mix(m_middle, m_bottom, (y - m_middleStop) / (1 - m_middleStop));
    const QPointF centre(m_glowCentre.x() * size.width(), m_glowCentre.y() * size.height());
    const double radius = m_glowRadius * std::min(size.width(), size.height());
    const double distance = std::hypot(point.x() - centre.x(), point.y() - centre.y());
    // Fades linearly to nothing at the rim: with a radius of 400, a point 100 away gets three
    // quarters of the glow colour's alpha as its weight.
    const double glow = radius > 0 ? m_glow.alphaF() * std::max(0.0, 1 - distance / radius) : 0;
    return mix(base, m_glow, glow);
}

void NightBackground::buildMesh(VertexMesh &mesh) const
{
    const QSizeF size = this->size();
    const auto rowY = [this, &size](int row) {
        // Row 10 falls exactly on the middle stop, so no cell spans the bend in the gradient. With
        // the stop at 0.5, row 5 is at 0.25 and row 18 at 0.75.
        const double fraction = row <= kRowsAbove
            ? m_middleStop * row / kRowsAbove
            : m_middleStop + (1 - m_middleStop) * (row - kRowsAbove) / kRowsBelow;
        return size.height() * fraction;
    };
    for (int row = 0; row < kRowsAbove + kRowsBelow; ++row) {
        const double top = rowY(row), bottom = rowY(row + 1);
        for (int column = 0; column < kColumns; ++column) {
            const double left = size.width() * column / kColumns;
            // The same expression as the next column's left edge, so neighbouring cells share
            // identical corners and colours and leave no seam.
            const double right = size.width() * (column + 1) / kColumns;
            const QPointF corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            mesh.addQuad(corners, {colourAt(corners[0], size), colourAt(corners[1], size),
                                   colourAt(corners[2], size), colourAt(corners[3], size)});
        }
    }
}

void NightBackground::paintPicture(QPainter &painter) const
{
    const QSize size = this->size().toSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The half offsets sample each pixel at its centre.
        for (int x = 0; x < size.width(); ++x)
            line[x] = colourAt(QPointF(x + 0.5, y + 0.5), this->size()).rgb();
    }
    painter.drawImage(QPointF(0, 0), image);
}
