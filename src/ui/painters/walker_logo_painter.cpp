/*
 * Paints a fixed emblem into whatever rectangle the item has. paint() hands its painter and the
 * item's size to the static paintEmblem(), so the emblem can also be drawn with another QPainter
 * and no item. Ring, disc, clipped ground and star go down in that order, each over the last.
 */
#include "ui/painters/walker_logo_painter.h"

#include "ui/painters/welcome_colours.h"

#include <QPainter>

namespace {

const QColor kGold = QColor::fromRgba(WelcomeColours::paleGold);
const QColor kNight = QColor::fromRgba(WelcomeColours::logoNight);
const QPointF kCentre(100, 100);

QPainterPath groundClip()
{
    QPainterPath clip;
    // The ring's 3.5-wide stroke at radius 92 begins at 90.25, so a clip at 90.5 lets the ground
    // meet it without a gap.
    clip.addEllipse(kCentre, 90.5, 90.5);
    return clip;
}

void paintStar(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGold);
    painter.drawPolygon(QPolygonF{{52, 19.9}, {53.5, 27}, {52, 46}, {50.5, 27}});
    painter.drawPolygon(QPolygonF{{42.9, 27}, {52, 25.5}, {61.1, 27}, {52, 28.5}});
}

} // namespace

WalkerLogoPainter::WalkerLogoPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void WalkerLogoPainter::paint(QPainter *painter)
{
    paintEmblem(*painter, size());
}

QPainterPath WalkerLogoPainter::groundPath()
{
    QPainterPath path(QPointF(8, 160));
    // Controls alternate about y = 160: (18, 154), (38, 166), (58, 154), so the slope stays
    // continuous at each joint.
    QPointF control(18, 154);
    for (int segment = 0; segment < 9; ++segment) {
        const double startX = 8 + 20 * segment;
        if (segment > 0)  // mirror the previous control point about the shared end point
            control = QPointF(2 * startX - control.x(), 320 - control.y());
        path.quadTo(control, QPointF(startX + 20, 160));
    }
    path.lineTo(188, 192);
    path.lineTo(8, 192);
    path.closeSubpath();
    return path;
}

void WalkerLogoPainter::paintEmblem(QPainter &painter, QSizeF size)
{
    static const QPainterPath ground = groundPath();
    static const QPainterPath clip = groundClip();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Each axis has its own scale, so an item that is not square stretches the emblem.
    painter.scale(size.width() / kDesignSize, size.height() / kDesignSize);

    painter.setPen(QPen(kGold, 3.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(kCentre, 92, 92);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNight);
    painter.drawEllipse(kCentre, 84, 84);

    painter.save();
    painter.setClipPath(clip);
    painter.setBrush(kGold);
    painter.drawPath(ground);
    painter.setBrush(Qt::NoBrush);
    // Stroking the filled path again lifts its edge by half the pen, 2.25 units.
    painter.setPen(QPen(kGold, 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(ground);
    painter.restore();

    paintStar(painter);
    painter.restore();
}
