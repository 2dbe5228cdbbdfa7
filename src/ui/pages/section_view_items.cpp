#include "ui/pages/section_view_items.h"

#include "reader/lamp_layout.h"

namespace SectionViewItems {

namespace {

constexpr int kFirstChildGap = 8;
constexpr int kChildGap = 12;
constexpr int kStopoverGap = 16;

QVariantMap lampPiece(const reader::LampPiece &piece)
{
    switch (piece.kind) {
    case reader::LampPiece::Kind::Plain:
        return {{"kind", "plain"}, {"text", piece.shownText()}};
    case reader::LampPiece::Kind::Unclosed:
        return {{"kind", "unclosed"}, {"text", piece.shownText()}};
    case reader::LampPiece::Kind::Verse:
        break;
    }
    return {{"kind", "verse"},
            {"reference", piece.referenceLine()},
            {"verse", piece.quotedVerse()},
            {"interpretation", piece.interpretation}};
}

QVariantMap lampItem(const QString &run)
{
    QVariantList pieces;
    for (const reader::LampPiece &piece : reader::lampLayout(run))
        pieces.append(lampPiece(piece));
    return {{"type", "lamp"}, {"pieces", pieces}};
}

QVariantMap textItem(const QString &text)
{
    return {{"type", "text"}, {"text", text}};
}

} // namespace

QVariantMap tableItem(const reader::TableRows &rows)
{
    const qsizetype columns = rows.isEmpty() ? 0 : rows.first().size();
    QVariantList cells;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < columns; ++c)
            cells.append(QVariantMap{{"text", rows[r].value(c)}, {"header", r == 0}});
    }
    return {{"type", "table"}, {"columns", int(columns)}, {"cells", cells}};
}

QVariantList cardItems(const reader::SectionCard &card)
{
    const bool lamp = card.kind == reader::CardKind::Lamp;
    QVariantList items;
    for (const reader::BodyItem &body : reader::bodyItems(card.content, reader::TableVariant::SectionCard)) {
        QVariantMap item;
        if (body.type == reader::BodyItem::Type::Table) {
            item = tableItem(body.rows);
            item.insert("gapAbove", kChildGap);
        } else {
            item = lamp ? lampItem(body.text) : textItem(body.text);
            item.insert("gapAbove", items.isEmpty() ? kFirstChildGap : kChildGap);
        }
        items.append(item);
    }
    return items;
}

QVariantList stopoverItems(QStringView text)
{
    QVariantList items;
    for (const reader::BodyItem &body : reader::bodyItems(text, reader::TableVariant::Stopover)) {
        QVariantMap item = body.type == reader::BodyItem::Type::Table ? tableItem(body.rows) : textItem(body.text);
        item.insert("gapAbove", items.isEmpty() ? 0 : kStopoverGap);
        items.append(item);
    }
    return items;
}

} // namespace SectionViewItems
