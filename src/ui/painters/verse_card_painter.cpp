/*
 * Composes a fixed-size picture from text and colours, and separately writes a given picture to
 * disk. render() works from the top down, placing each part by offsets from a common margin: date
 * and bar, quotation mark, verse, then the reference if there is one. The verse and the reference
 * get a font size measured for their boxes before they are laid out in them, so font, text and box
 * must agree between the two steps.
 */
#include "ui/painters/verse_card_painter.h"

#include "ui/text/text_fit.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace VerseCardPainter {

namespace {

constexpr int kMargin = 110;
// Used for both measuring and drawing the verse; if the two differed, the chosen font size would
// no longer match the space the lines take.
constexpr qreal kVerseLineHeight = 1.5;

// Lays the text out in `box` as TextFit measured it, line by line, from the top.
void drawWrapped(QPainter &painter, const QString &text, const QFont &font, const QRectF &box, qreal lineHeight,
                 Qt::Alignment alignment)
{
    // QTextLayout handles a single paragraph, so newlines become line separators to force the
    // breaks.
    QTextLayout layout(QString(text).replace(u'\n', QChar::LineSeparator), font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read or the next line is created.
        line.setLineWidth(box.width());
        // The extra height of a spaced line goes above and below it alike.
        line.setPosition(QPointF(0, y + line.height() * (lineHeight - 1) / 2));
        y += line.height() * lineHeight;
    }
    layout.endLayout();
    // By now y is the total height, so short text is centred in the box; text taller than the box
    // starts at its top instead of above it.
    layout.draw(&painter, box.topLeft() + QPointF(0, std::max(0.0, (box.height() - y) / 2)));
}

} // namespace

QImage render(const Content &content, const Colours &colours)
{
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(colours.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal width = kSize.width() - 2 * kMargin;

    QFont small(content.family);
    // Sizes are in pixels, not points, so the picture does not depend on the screen's resolution.
    small.setPixelSize(34);
    painter.setFont(small);
    painter.setPen(colours.muted);
    painter.drawText(QRectF(kMargin, kMargin, width, 60), Qt::AlignLeft | Qt::AlignVCenter, content.date);
    painter.fillRect(QRectF(kMargin, kMargin + 84, 96, 6), colours.accent);

    QFont quote(content.family);
    quote.setPixelSize(180);
    painter.setFont(quote);
    painter.setPen(colours.accent);
    // The mark's ink, not its full-width cell, lines up with the text's edge.
    const QRectF ink = QFontMetricsF(quote).boundingRect(u"“"_s);
    // The point is the baseline, and ink.top() is negative above it, so subtracting it puts the
    // top of the ink at 240.
    painter.drawText(QPointF(kMargin - ink.left(), kMargin + 130 - ink.top()), u"“"_s);

    // This box spans 410 to 1020. The 220 kept below it hold a gap of 50 and a reference box of
    // 160, ending at 1230, just above the bottom margin.
    const QRectF verseBox(kMargin, kMargin + 300, width, kSize.height() - 2 * kMargin - 300 - 220);
    QFont verse(content.family);
    // Set before measuring, since italic glyphs can differ in width.
    verse.setItalic(content.italic);
    verse.setPixelSize(TextFit::pixelSize(content.verse, verse, verseBox.size(), 24, 84, kVerseLineHeight));
    painter.setFont(verse);
    painter.setPen(colours.ink);
    drawWrapped(painter, content.verse, verse, verseBox, kVerseLineHeight, Qt::AlignLeft);

    if (!content.reference.isEmpty()) {
        QFont reference(content.family);
        reference.setPixelSize(44);
        reference.setBold(true);
        const QRectF referenceBox(kMargin, verseBox.bottom() + 50, width, 160);
        // The dash is measured too, because it is drawn with the reference.
        reference.setPixelSize(TextFit::pixelSize(u"— "_s + content.reference, reference, referenceBox.size(), 20, 44));
        painter.setFont(reference);
        painter.setPen(colours.accent);
        drawWrapped(painter, u"— "_s + content.reference, reference, referenceBox, 1.3, Qt::AlignRight);
    }
    return image;
}

std::optional<QString> save(const QImage &image, const QString &path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"无法写入文件夹 %1（%2）"_s.arg(folder, file.errorString());
    // The format is named outright, so the path's extension has no say in it.
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return u"无法保存图片（%1）"_s.arg(writer.errorString());
    }
    // Replacing the target happens here, so a failure can still surface after a complete write.
    if (!file.commit())
        return u"无法写入文件夹 %1（%2）"_s.arg(folder, file.errorString());
    return std::nullopt;
}

} // namespace VerseCardPainter
