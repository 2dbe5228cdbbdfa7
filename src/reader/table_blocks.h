#pragma once

// Tables embedded in section text between the marker lines "📊TBLSTART" and
// "📊TBLEND", and the walk that turns a text into text runs and tables.
//
// A block is what the expression
//     📊TBLSTART[ \t]*\r?\n([\s\S]*?)\r?\n[ \t]*📊TBLEND
// finds with ECMAScript rules: the end marker must begin a line (after optional
// spaces or tabs) and needs a line break of its own, so an end marker in the middle
// of a line, or directly on the line after the start marker, does not close the
// block. The search is written out by hand so that it stays linear in the text
// length however many unclosed start markers there are.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace reader {

using TableRows = QList<QStringList>;

// Section cards drop empty lines and empty rows; the stopover page keeps them.
enum class TableVariant { SectionCard, Stopover };

struct TableBlock
{
    qsizetype start = 0;     // of the start marker
    qsizetype end = 0;       // just after the end marker
    qsizetype rowsStart = 0; // the table lines (the expression's first group)
    qsizetype rowsEnd = 0;

    QStringView rows(QStringView text) const { return text.sliced(rowsStart, rowsEnd - rowsStart); }
};

// The first block that starts at or after `from`.
std::optional<TableBlock> findTableBlock(QStringView text, qsizetype from = 0);

// All blocks, left to right, each closed by its own nearest end marker.
QList<TableBlock> findTableBlocks(QStringView text);

// The rows of a block's table lines: one row per line, cells split on "|" and
// trimmed; the first row is the header row.
TableRows tableRows(QStringView tableLines, TableVariant variant);

struct BodyItem
{
    enum class Type { Text, Table };
    Type type = Type::Text;
    QString text;   // Type::Text
    TableRows rows; // Type::Table

    friend bool operator==(const BodyItem &, const BodyItem &) = default;
};

// Text runs (trimmed, empty ones left out) and tables in text order. A section
// card adds a table only when it has rows; the stopover page shows its whole text,
// untrimmed, when the walk finds nothing.
QList<BodyItem> bodyItems(QStringView text, TableVariant variant);

} // namespace reader
