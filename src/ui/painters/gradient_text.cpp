/*
 * Measures and paints lines of text with a gradient as the pen. Each setter that changes a value
 * emits appearanceChanged(), which runs relayout() to renew the implicit size and request a
 * repaint. relayout() and paint() split the text alike and share lineBox(), so the measured height
 * matches the drawn lines.
 */
#include "ui/painters/gradient_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

GradientText::GradientText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &GradientText::appearanceChanged, this, &GradientText::relayout);
}

void GradientText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit appearanceChanged();
}

void GradientText::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit appearanceChanged();
}

void GradientText::setLineHeight(double lineHeight)
{
    if (lineHeight == m_lineHeight)
        return;
    m_lineHeight = lineHeight;
    emit appearanceChanged();
}

void GradientText::setColors(const QVariantList &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    emit appearanceChanged();
}

void GradientText::setStops(const QVariantList &stops)
{
    if (stops == m_stops)
        return;
    m_stops = stops;
    emit appearanceChanged();
}

double GradientText::lineBox() const
{
    const QFontMetricsF metrics(m_font);
    // pixelSize() is -1 for a font sized in points; the font's own height stands in then.
    const double fontSize = m_font.pixelSize() > 0 ? m_font.pixelSize() : metrics.height();
    // With 20 pixels, a line height of 1.0 and ascent plus descent of 24, the box is 24 rather
    // than 20, so lines do not overlap.
    return std::max(fontSize * m_lineHeight, metrics.ascent() + metrics.descent());
}

void GradientText::relayout()
{
    const QFontMetricsF metrics(m_font);
    const QStringList lines = m_text.split(u'\n');
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Rounded up so that a fractional width or height is not cut off. Empty text still splits into
    // one line and keeps one box of height.
    setImplicitSize(std::ceil(widest), std::ceil(lines.size() * lineBox()));
    update();
}

void GradientText::paint(QPainter *painter)
{
    // The gradient spans the whole item, not each line; a colour without a matching stop is
    // ignored.
    QLinearGradient fill(QPointF(0, 0), QPointF(width(), height()));
    for (qsizetype i = 0; i < std::min(m_colors.size(), m_stops.size()); ++i)
        fill.setColorAt(m_stops.at(i).toDouble(), m_colors.at(i).value<QColor>());

    const QFontMetricsF metrics(m_font);
    const double box = lineBox();
    // Glyphs sit in the middle of their line box, as in the rest of the scene's text.
    const double baseline = (box - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_font);
    painter->setPen(QPen(QBrush(fill), 0));
    const QStringList lines = m_text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line wider than the item gets a negative x and overhangs both sides equally.
        const double x = (width() - metrics.horizontalAdvance(lines.at(i))) / 2;
        painter->drawText(QPointF(x, i * box + baseline), lines.at(i));
    }
}
