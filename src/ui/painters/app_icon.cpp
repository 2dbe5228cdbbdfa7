#include "ui/painters/app_icon.h"

#include "ui/painters/walker_logo_painter.h"

#include <QPainter>

namespace {

// The walker's box in the emblem's 200-unit design square, and the point of his
// front foot he leans back on.
const QRectF kWalkerBox(105, 15, 74, 149);
const QPointF kFrontFoot(105 + 0.95475 * 74, 15 + 0.92415 * 149);
constexpr double kLeanDegrees = -3;

} // namespace

namespace AppIcon {

QImage render(int side, const QImage &walker)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    WalkerLogoPainter::paintEmblem(painter, QSizeF(side, side));

    const double unit = side / WalkerLogoPainter::kDesignSize;
    // Scaled down first: one smooth reduction reads better at 16 or 32 pixels.
    const QSize walkerPixels = (kWalkerBox.size() * unit * 2).toSize().expandedTo(QSize(1, 1));
    const QImage scaledWalker = walker.scaled(walkerPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(unit, unit);
    painter.translate(kFrontFoot);
    painter.rotate(kLeanDegrees);
    painter.translate(-kFrontFoot);
    painter.drawImage(kWalkerBox, scaledWalker);
    return icon;
}

} // namespace AppIcon
