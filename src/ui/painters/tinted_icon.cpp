/*
 * Paints an image as a silhouette in one colour. The setters store and signal only real changes,
 * the constructor's connections turn those signals into repaint requests, and paint() decodes the
 * source again at device pixel size before colouring it.
 */
#include "ui/painters/tinted_icon.h"

#include <QImageReader>
#include <QPainter>
#include <QQmlFile>
#include <QQuickWindow>
#include <cmath>

TintedIcon::TintedIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &TintedIcon::sourceChanged, this, [this] { update(); });
    connect(this, &TintedIcon::colorChanged, this, [this] { update(); });
}

void TintedIcon::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
}

void TintedIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

QImage TintedIcon::tinted(const QString &path, QSize size, const QColor &color)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setScaledSize(size);
    // Guarantees an alpha channel to mask with. A failed read stays null through the conversion,
    // so one check suffices.
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    // SourceIn multiplies the new colour by the alpha already there, so a half-covered edge pixel
    // stays half covered.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

void TintedIcon::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so a fractional size still gets its last pixel: 24.5 at ratio 1.5 gives 37.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const QImage image = tinted(QQmlFile::urlToLocalFileOrQrc(m_source), pixels, m_color);
    if (!image.isNull())
        painter->drawImage(boundingRect(), image);
}
