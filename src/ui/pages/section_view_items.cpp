/*
 * Turns the text of a card or a stopover into a flat list of maps for the views. The text is first
 * cut to the allowed length, then split into text runs and tables, and each of these becomes one
 * map with its gap above. When the cut left something out, a last map carries the number of hidden
 * characters. Nothing is kept between calls, so showing more means building the list again with a
 * larger limit.
 */
#include "ui/pages/section_view_items.h"

#include "reader/lamp_layout.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SectionViewItems {

namespace {

constexpr int kFirstChildGap = 8;
constexpr int kChildGap = 12;
constexpr int kStopoverGap = 16;

// Verse pieces carry their parts under separate keys and have no "text", so a reader of the map
// must look at "kind" first.
QVariantMap lampPiece(const reader::LampPiece &piece)
{
    switch (piece.kind) {
    case reader::LampPiece::Kind::Plain:
        return {{u"kind"_s, u"plain"_s}, {u"text"_s, piece.shownText()}};
    case reader::LampPiece::Kind::Unclosed:
        return {{u"kind"_s, u"unclosed"_s}, {u"text"_s, piece.shownText()}};
    case reader::LampPiece::Kind::Verse:
        break;
    }
    return {{u"kind"_s, u"verse"_s},
            {u"reference"_s, piece.referenceLine()},
            {u"verse"_s, piece.quotedVerse()},
            {u"uprightVerse"_s, piece.curlyQuotedVerse()},
            {u"interpretation"_s, piece.interpretation}};
}

QVariantMap lampItem(const QString &run)
{
    QVariantList pieces;
    for (const reader::LampPiece &piece : reader::lampLayout(run))
        pieces.append(lampPiece(piece));
    return {{u"type"_s, u"lamp"_s}, {u"pieces"_s, pieces}};
}

QVariantMap textItem(const QString &text)
{
    return {{u"type"_s, u"text"_s}, {u"text"_s, text}};
}

void appendMoreNote(QVariantList &items, qsizetype hidden)
{
    if (hidden > 0)
        items.append(QVariantMap{{u"type"_s, u"more"_s}, {u"hidden"_s, hidden}, {u"gapAbove"_s, kChildGap}});
}

} // namespace

QVariantMap tableItem(const reader::TableRows &rows)
{
    // Cell (r, c) ends up at index r * columns + c. With a header of 3 cells, a row of 2 gets an
    // empty third cell from value(), and a row of 4 loses its last; no rows give 0 columns and no
    // cells.
    const qsizetype columns = rows.isEmpty() ? 0 : rows.first().size();
    QVariantList cells;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < columns; ++c)
            cells.append(QVariantMap{{u"text"_s, rows[r].value(c)}, {u"header"_s, r == 0}});
    }
    return {{u"type"_s, u"table"_s}, {u"columns"_s, int(columns)}, {u"cells"_s, cells}};
}

QStringView shownPart(QStringView text, qsizetype shown)
{
    if (text.size() <= shown)
        return text;
    const qsizetype end = std::max<qsizetype>(0, shown);
    // With `shown` at 20000 and a surrogate pair at indexes 19999 and 20000, the cut steps back to
    // 19999 characters.
    return text.first(end > 0 && text[end - 1].isHighSurrogate() ? end - 1 : end);
}

QVariantList cardItems(const reader::SectionCard &card, qsizetype shown)
{
    const bool lamp = card.kind == reader::CardKind::Lamp;
    const QStringView content = shownPart(card.content, shown);
    QVariantList items;
    for (const reader::BodyItem &body : reader::bodyItems(content, reader::TableVariant::SectionCard)) {
        QVariantMap item;
        if (body.type == reader::BodyItem::Type::Table) {
            item = tableItem(body.rows);
            // A table takes the gap of 12 even as the first child; only a leading text or lamp run
            // gets 8.
            item.insert(u"gapAbove"_s, kChildGap);
        } else {
            item = lamp ? lampItem(body.text) : textItem(body.text);
            item.insert(u"gapAbove"_s, items.isEmpty() ? kFirstChildGap : kChildGap);
        }
        items.append(item);
    }
    // Counted from the part really kept, so a pair held back at the cut is included in the hidden
    // number.
    appendMoreNote(items, card.content.size() - content.size());
    return items;
}

QVariantList stopoverItems(QStringView text, qsizetype shown)
{
    const QStringView part = shownPart(text, shown);
    QVariantList items;
    for (const reader::BodyItem &body : reader::bodyItems(part, reader::TableVariant::Stopover)) {
        QVariantMap item = body.type == reader::BodyItem::Type::Table ? tableItem(body.rows) : textItem(body.text);
        item.insert(u"gapAbove"_s, items.isEmpty() ? 0 : kStopoverGap);
        items.append(item);
    }
    appendMoreNote(items, text.size() - part.size());
    return items;
}

} // namespace SectionViewItems
