/*
 * Cuts a text run at each book sign and sorts the trimmed, non-empty pieces into plain text,
 * unclosed quotations and verses. lampLayout does the cutting and layoutPiece the sorting; the
 * LampPiece methods then build display strings from the fields that layoutPiece filled.
 */
#include "reader/lamp_layout.h"

#include "reader/ecma.h"

#include <QStringBuilder>

namespace reader {

namespace {

constexpr QStringView kBook = u"📖";
constexpr QStringView kInterpretation = u"【解读】";
constexpr char16_t kOpenQuote = u'“';
constexpr char16_t kCloseQuote = u'”';

bool isOpeningMark(QChar c)
{
    return c == kOpenQuote || c == u'"';
}

bool isClosingMark(QChar c)
{
    return c == kCloseQuote || c == u'"';
}

LampPiece layoutPiece(QStringView piece, bool afterBook)
{
    LampPiece result;
    result.afterBook = afterBook;
    result.text = piece.toString();
    qsizetype open = -1;
    for (qsizetype i = 0; i < piece.size() && open < 0; ++i) {
        if (isOpeningMark(piece[i]))
            open = i;
    }
    if (open < 0)
        return result;
    const qsizetype marker = piece.indexOf(kInterpretation);
    const qsizetype limit = marker < 0 ? piece.size() : marker;
    qsizetype close = -1;
    // Going backwards finds the last closing mark before 【解读】, so quotations nested in the verse
    // stay in it and those in the interpretation are not reached. Stopping above open keeps a
    // straight quotation mark, which counts as both opening and closing, from closing itself.
    for (qsizetype i = qMin(limit, piece.size() - 1); i > open && close < 0; --i) {
        if (isClosingMark(piece[i]))
            close = i;
    }
    if (close < 0) {
        result.kind = LampPiece::Kind::Unclosed;
        return result;
    }
    result.kind = LampPiece::Kind::Verse;
    result.reference = ecma::trimmedString(piece.first(open));
    result.verse = ecma::trimmedString(piece.sliced(open + 1, close - open - 1));
    if (marker >= 0)
        result.interpretation = ecma::trimmedString(piece.sliced(marker));
    return result;
}

} // namespace

QString LampPiece::shownText() const
{
    return kind == Kind::Unclosed ? QString(kBook % u' ' % text) : text;
}

QString LampPiece::referenceLine() const
{
    return kBook % u' ' % reference;
}

QString LampPiece::quotedVerse() const
{
    return u'"' % verse % u'"';
}

QString LampPiece::curlyQuotedVerse() const
{
    return u'\u201C' % verse % u'\u201D';
}

QList<LampPiece> lampLayout(QStringView run)
{
    QList<LampPiece> pieces;
    const QList<QStringView> parts = run.split(kBook);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // A run that begins with the sign gives an empty first part, which is skipped here. The
        // next part still has i = 1, so its afterBook is true although it becomes the first piece.
        const QStringView piece = ecma::trimmed(parts[i]);
        if (!piece.isEmpty())
            pieces.append(layoutPiece(piece, i > 0));
    }
    return pieces;
}

} // namespace reader
