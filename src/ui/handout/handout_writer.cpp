/*
 * Paginates a text document for A4 and paints it page by page, with a header band above the text
 * and a page number below it. writePdf opens the output and hands a PDF writer to paint, which
 * calls layOut for the page count and then draws. Page breaking and painting both take their
 * geometry from bodyRect, so the height at which the text is broken equals the height of the slice
 * painted per page.
 */
#include "ui/handout/handout_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace HandoutWriter {

namespace {

constexpr qreal kHeaderPt = 8.5;
const QColor kMuted(0x77, 0x77, 0x77);

// The band above and below the text, in points: the header and the page number.
constexpr qreal kBandPt = 24;

qreal pointsToPixels(qreal points, const QPagedPaintDevice &device)
{
    return points * device.logicalDpiY() / 72.0;
}

// Measured from the top left of the printable area, where the painter has its origin, so the
// margins are not added again. At 300 dpi the 24 pt band is 100 pixels (24 * 300 / 72): the body
// starts at y = 100 and is 200 pixels shorter than the printable height.
QRectF bodyRect(const QPagedPaintDevice &device)
{
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiY());
    const qreal band = pointsToPixels(kBandPt, device);
    return QRectF(0, band, paper.width(), paper.height() - 2 * band);
}

QFont bandFont(const QTextDocument &document)
{
    QFont font = document.defaultFont();
    // Families set on the first block's text win over the document's default font, so the header
    // matches the text below it.
    if (const QTextBlock first = document.begin(); first.isValid())
        font.setFamilies(first.charFormat().fontFamilies().toStringList());
    font.setPointSizeF(kHeaderPt);
    return font;
}

} // namespace

int layOut(QTextDocument &document, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 14, 18, 14),
                                     QPageLayout::Millimeter));
    // Laid out with the device's own font metrics, so what is measured is what is drawn.
    document.documentLayout()->setPaintDevice(&device);
    // The page height is the body's, not the paper's, so text breaks before it reaches the bands.
    // bodyRect reads the page layout set above, which therefore has to come first.
    document.setPageSize(bodyRect(device).size());
    return document.pageCount();
}

bool paint(QTextDocument &document, const QString &header, QPagedPaintDevice &device)
{
    // Done before the painter begins, because begin opens the first page with the layout the
    // device has by then.
    const int pages = layOut(document, device);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF body = bodyRect(device);
    const qreal band = pointsToPixels(kBandPt, device);
    painter.setFont(QFont(bandFont(document), &device));
    painter.setPen(kMuted);
    for (int page = 0; page < pages; ++page) {
        // begin has already opened the first page; calling newPage for page 0 too would put a
        // blank one in front.
        if (page > 0)
            device.newPage();
        painter.drawText(QRectF(0, 0, body.width(), band * 0.7), Qt::AlignLeft | Qt::AlignBottom, header);
        painter.drawLine(QPointF(0, band * 0.8), QPointF(body.width(), band * 0.8));
        painter.drawText(QRectF(0, body.bottom() + band * 0.3, body.width(), band * 0.7),
                         Qt::AlignHCenter | Qt::AlignTop, u"%1 / %2"_s.arg(page + 1).arg(pages));

        // Each page shows its own slice of the laid-out text and nothing of its neighbours'.
        const QRectF slice(0, page * body.height(), body.width(), body.height());
        painter.save();
        // Moves the slice's top onto the body's top: with a body 2900 pixels high at y = 100, page
        // index 2 starts at 5800 in the document and is shifted by -5700. The clip set next is
        // thus in document coordinates, and restore undoes both before the next header.
        painter.translate(body.left(), body.top() - slice.top());
        painter.setClipRect(slice);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = slice;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

std::optional<QString> writePdf(QTextDocument &document, const QString &header, const QString &path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"无法写入文件夹 %1（%2）"_s.arg(folder, file.errorString());
    {
        // The inner scope ends the writer's life before commit closes the file it writes to.
        QPdfWriter writer(&file);
        // Has to precede paint, whose pixel sizes are derived from this resolution.
        writer.setResolution(300);
        writer.setTitle(header);
        writer.setCreator(u"Solvane"_s);
        if (!paint(document, header, writer)) {
            // Without a commit the temporary file is discarded, and a file already at `path` stays
            // as it was.
            file.cancelWriting();
            return u"无法生成 PDF"_s;
        }
    }
    if (!file.commit())
        return u"无法写入文件夹 %1（%2）"_s.arg(folder, file.errorString());
    return std::nullopt;
}

} // namespace HandoutWriter
