#pragma once

// The form in which a search compares text: Unicode compatibility forms (NFKC,
// so full-width and half-width forms are equal), case folded, white space left
// out. Chinese text passes unchanged.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace reader {

struct TextRange
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const TextRange &, const TextRange &) = default;
};

struct FoldedText
{
    QString text;
    // For each character of text, the source range it came from (a character
    // with its combining marks, or a code point that folded into several).
    QList<qsizetype> sourceStart;
    QList<qsizetype> sourceEnd;
};

// The folded text alone: what the index keeps.
QString foldForSearch(QStringView text);

// The folded text with the way back to the source, for highlighting.
FoldedText foldWithSource(QStringView text);

// The words of a query, each folded; empty and repeated words left out.
QStringList searchTerms(QStringView query);

// Every place in text where a term occurs, in source offsets, sorted and with
// overlapping places merged.
QList<TextRange> findTerms(QStringView text, const QStringList &terms);

} // namespace reader
