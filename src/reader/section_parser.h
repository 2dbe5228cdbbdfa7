#pragma once

// Cuts a section's text into typed cards: at most one block per card kind, in
// text order, with the lines before the first heading sorted into header lines
// (the result's body) and lead paragraphs (put at the top of the 核心视角 card),
// and the entries of the two walker kinds (🚶, 👣) rewritten into numbered lines.

#include "reader/card_kinds.h"

#include <QList>
#include "reader/argb.h"
#include <QString>
#include <QStringList>
#include <QStringView>

namespace reader {

struct SectionCard
{
    CardKind kind = CardKind::CorePerspective;
    QString icon;
    QString title;
    QString content;
    Argb color = 0;

    friend bool operator==(const SectionCard &, const SectionCard &) = default;
};

struct ParseResult
{
    QString body; // header lines, joined with "\n"
    QList<SectionCard> sections;

    friend bool operator==(const ParseResult &, const ParseResult &) = default;
};

// The parse itself, uncached.
ParseResult parseSection(QStringView text);

// The parse with a small per-thread cache: the section page parses the same text
// on every scroll update, so a repeated text costs a comparison, not a parse. The
// comparison is by identity first (the same QString instance), then by content.
ParseResult parseAll(const QString &text);

// The steps of the parse, for tools that explain what a text turns into. Views
// point into the parsed text.

// A heading found in the text: the earliest occurrence of any pattern of its kind.
struct FoundHeading
{
    CardKind kind;
    qsizetype index;
};

// The headings of the text in text order (ties by rank).
QList<FoundHeading> findHeadings(QStringView text);

struct Preamble
{
    QStringList headerLines;
    QStringList leadParagraphs;
};

// The lines before the first heading; none when the text starts with a heading
// or has none.
Preamble preambleOf(QStringView text, const QList<FoundHeading> &headings);

struct SectionBlock
{
    FoundHeading heading;
    QStringView raw;  // from the heading to the next heading
    QStringView text; // trimmed, without the heading line unless it was kept
    bool headingLineKept = false;
};

QList<SectionBlock> sectionBlocks(QStringView text, const QList<FoundHeading> &headings);

// One entry of a walker block ("👣过来人②：…"): its key is "0" for an unnumbered
// entry, else the circled digit; its value runs to the next entry, trimmed.
struct WalkerEntry
{
    QStringView key;
    qsizetype start;
    QStringView value;
};

QList<WalkerEntry> walkerEntries(CardKind kind, QStringView blockText);

} // namespace reader
