/*
 * Folds text for comparison and finds query terms in it. foldEach walks the source and hands each
 * folded character, with the source range it came from, to a callback; foldForSearch keeps the
 * characters alone, foldWithSource the ranges as well. findTerms searches the folded text and maps
 * the hits back through those ranges, so its terms must already be folded, as searchTerms returns
 * them.
 */
#include "reader/search_fold.h"

#include <QHash>

#include <algorithm>

namespace reader {

namespace {

// Ideographs in these two blocks are unchanged by NFKC and case folding, so foldCodePoint can
// return them as they are. Compatibility ideographs, from U+F900 on, lie outside and must be
// normalised.
bool isCjkIdeograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

// The fold of one code point without combining marks. Most of the handbook is
// ASCII and CJK ideographs, which take the short ways; the rest is remembered
// per thread, since normalising one code point at a time costs an allocation.
QString foldCodePoint(char32_t c)
{
    if (c < 0x80) {
        const char16_t ascii = char16_t(c);
        if (QChar::isSpace(c) || c == 0)
            return {};
        return QString(QChar(ascii >= u'A' && ascii <= u'Z' ? ascii + 32 : ascii));
    }
    if (isCjkIdeograph(c))
        return QString::fromUcs4(&c, 1);
    thread_local QHash<char32_t, QString> known;
    auto found = known.constFind(c);
    if (found != known.constEnd())
        return *found;
    QString folded = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC).toCaseFolded();
    folded.removeIf([](QChar ch) { return ch.isSpace() || ch.isNull(); });
    // At 4096 entries the table stops growing; nothing is evicted, and code points not yet in it
    // are folded anew on each call.
    if (known.size() < 4096)
        known.insert(c, folded);
    return folded;
}

// The base and its marks are normalised together so that they can compose: "e" followed by U+0301
// folds to the same "é" as the single code point U+00E9.
QString foldCluster(QStringView cluster)
{
    QString folded = cluster.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    folded.removeIf([](QChar ch) { return ch.isSpace() || ch.isNull(); });
    return folded;
}

// i must lie inside the text. A lone surrogate is returned as its own value with length 1, so a
// walk that adds length moves on even in malformed text.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype *length)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    *length = 1;
    return text[i].unicode();
}

// Walks the text one character at a time (a code point and the combining marks
// after it), handing each fold and its source range to take.
template<typename Sink>
void foldEach(QStringView text, Sink take)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        qsizetype length = 0;
        const char32_t first = codePointAt(text, i, &length);
        i += length;
        bool combined = false;
        while (i < text.size()) {
            const char32_t next = codePointAt(text, i, &length);
            // next is not consumed here: i still points at it, and it starts the next character of
            // the outer loop.
            if (QChar::combiningClass(next) == 0)
                break;
            i += length;
            combined = true;
        }
        if (!combined && first < 0x80) {
            // The common case, without building a string.
            if (!QChar::isSpace(first) && first != 0) {
                const char16_t ascii = char16_t(first);
                take(QChar(ascii >= u'A' && ascii <= u'Z' ? ascii + 32 : ascii), start, i);
            }
            continue;
        }
        const QString folded = combined ? foldCluster(text.sliced(start, i - start)) : foldCodePoint(first);
        // A fold of several characters gives each of them the same source range: "㎏" becomes "k"
        // and "g", both pointing at the one sign.
        for (QChar ch : folded)
            take(ch, start, i);
    }
}

} // namespace

QString foldForSearch(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    foldEach(text, [&](QChar ch, qsizetype, qsizetype) { folded.append(ch); });
    return folded;
}

FoldedText foldWithSource(QStringView text)
{
    FoldedText result;
    result.text.reserve(text.size());
    result.sourceStart.reserve(text.size());
    result.sourceEnd.reserve(text.size());
    foldEach(text, [&](QChar ch, qsizetype start, qsizetype end) {
        result.text.append(ch);
        result.sourceStart.append(start);
        result.sourceEnd.append(end);
    });
    return result;
}

QStringList searchTerms(QStringView query)
{
    QStringList terms;
    // simplified() parts words at any white space, U+3000 and tabs included.
    for (const QString &word : query.toString().simplified().split(u' ', Qt::SkipEmptyParts)) {
        // Folding removes white space, so it has to come after the split; "a b" folded whole would
        // become the single term "ab".
        const QString term = foldForSearch(word);
        if (!term.isEmpty() && !terms.contains(term))
            terms.append(term);
    }
    return terms;
}

QList<TextRange> findTerms(QStringView text, const QStringList &terms)
{
    if (terms.isEmpty())
        return {};
    const FoldedText folded = foldWithSource(text);
    QList<TextRange> ranges;
    for (const QString &term : terms) {
        // Terms must not be empty, since the search moves on by term.size() and would otherwise
        // stay in place; searchTerms leaves such terms out.
        for (qsizetype at = folded.text.indexOf(term); at >= 0; at = folded.text.indexOf(term, at + term.size())) {
            const qsizetype start = folded.sourceStart[at];
            // The end comes from the last folded character of the hit, so a hit on part of a fold
            // covers the whole source character: "k" found in "㎏" marks the entire sign.
            const qsizetype end = folded.sourceEnd[at + term.size() - 1];
            ranges.append({start, end - start});
        }
    }
    std::sort(ranges.begin(), ranges.end(), [](const TextRange &a, const TextRange &b) { return a.start < b.start; });
    QList<TextRange> merged;
    for (const TextRange &range : ranges) {
        // Relies on the sort by start, so that only the last merged range can meet the next one.
        // Ranges that merely touch are joined too: start 0, length 2 and start 2, length 3 become
        // start 0, length 5. Taking the larger end keeps a long range from being shortened by one
        // inside it.
        if (!merged.isEmpty() && range.start <= merged.last().start + merged.last().length) {
            TextRange &last = merged.last();
            last.length = std::max(last.start + last.length, range.start + range.length) - last.start;
        } else {
            merged.append(range);
        }
    }
    return merged;
}

} // namespace reader
