#pragma once

// The verse layout of a text run of a 路上的灯 card: the run is cut at every "📖"
// and each piece is shown as a reference line, the verse and its 【解读】, or, when
// it has no verse, as plain text.

#include <QList>
#include <QString>
#include <QStringView>

namespace reader {

struct LampPiece
{
    enum class Kind {
        Plain,    // no opening quotation mark: the text as it stands
        Unclosed, // an opening mark without a closing one: shown as "📖 " + text
        Verse,    // reference, verse and interpretation
    };
    Kind kind = Kind::Plain;
    bool afterBook = false; // the piece followed a "📖" in the run
    QString text;           // the trimmed piece
    QString reference;      // Verse: the text before the opening mark, trimmed
    QString verse;          // Verse: between the marks, trimmed
    QString interpretation; // Verse: from "【解读】" on, trimmed; empty without it

    QString shownText() const; // Plain and Unclosed
    QString referenceLine() const; // "📖 " + reference
    QString quotedVerse() const;   // the verse between ASCII double quotes
    QString curlyQuotedVerse() const; // the verse between “ and ”, as set upright

    friend bool operator==(const LampPiece &, const LampPiece &) = default;
};

QList<LampPiece> lampLayout(QStringView run);

} // namespace reader
