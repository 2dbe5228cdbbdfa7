#include "reader/table_blocks.h"

#include "reader/ecma.h"

namespace reader {

namespace {

constexpr QStringView kStartMarker = u"📊TBLSTART";
constexpr QStringView kEndMarker = u"📊TBLEND";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Where the table lines of a start marker at `at` begin: after the marker,
// optional spaces or tabs and one line break; -1 when the marker is not followed
// by a line break.
qsizetype rowsStartAfter(QStringView text, qsizetype at)
{
    qsizetype i = at + kStartMarker.size();
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'\r')
        ++i;
    return i < text.size() && text[i] == u'\n' ? i + 1 : -1;
}

struct EndMarker
{
    qsizetype rowsEnd;
    qsizetype end;
};

// The nearest line break at or after `from` that is followed by optional spaces
// or tabs and the end marker; the table lines stop before it (and before a CR
// just ahead of it, when that CR is not before `from`).
std::optional<EndMarker> findEndMarker(QStringView text, qsizetype from)
{
    for (qsizetype nl = text.indexOf(u'\n', from); nl >= 0; nl = text.indexOf(u'\n', nl + 1)) {
        qsizetype i = nl + 1;
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (!text.sliced(i).startsWith(kEndMarker))
            continue;
        const bool cr = nl - 1 >= from && text[nl - 1] == u'\r';
        return EndMarker{cr ? nl - 1 : nl, i + kEndMarker.size()};
    }
    return std::nullopt;
}

} // namespace

std::optional<TableBlock> findTableBlock(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(kStartMarker, from); at >= 0;
         at = text.indexOf(kStartMarker, at + 1)) {
        const qsizetype rowsStart = rowsStartAfter(text, at);
        if (rowsStart < 0)
            continue;
        // With no end marker after this start, none after a later start either.
        const std::optional<EndMarker> end = findEndMarker(text, rowsStart);
        if (!end)
            return std::nullopt;
        return TableBlock{at, end->end, rowsStart, end->rowsEnd};
    }
    return std::nullopt;
}

QList<TableBlock> findTableBlocks(QStringView text)
{
    QList<TableBlock> blocks;
    for (auto block = findTableBlock(text); block; block = findTableBlock(text, block->end))
        blocks.append(*block);
    return blocks;
}

TableRows tableRows(QStringView tableLines, TableVariant variant)
{
    const bool sectionCard = variant == TableVariant::SectionCard;
    TableRows rows;
    for (QStringView line : ecma::splitLines(tableLines)) {
        if (sectionCard && ecma::trimmed(line).isEmpty())
            continue;
        QStringList cells;
        bool anyText = false;
        for (QStringView cell : line.split(u'|')) {
            cell = ecma::trimmed(cell);
            anyText = anyText || !cell.isEmpty();
            cells.append(cell.toString());
        }
        if (sectionCard && !anyText)
            continue;
        rows.append(cells);
    }
    return rows;
}

QList<BodyItem> bodyItems(QStringView text, TableVariant variant)
{
    QList<BodyItem> items;
    auto addText = [&items](QStringView run) {
        run = ecma::trimmed(run);
        if (!run.isEmpty())
            items.append({BodyItem::Type::Text, run.toString(), {}});
    };
    qsizetype position = 0;
    for (const TableBlock &block : findTableBlocks(text)) {
        addText(text.sliced(position, block.start - position));
        TableRows rows = tableRows(block.rows(text), variant);
        if (!rows.isEmpty())
            items.append({BodyItem::Type::Table, QString(), std::move(rows)});
        position = block.end;
    }
    addText(text.sliced(position));
    if (items.isEmpty() && variant == TableVariant::Stopover)
        items.append({BodyItem::Type::Text, text.toString(), {}});
    return items;
}

} // namespace reader
