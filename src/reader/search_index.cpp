/*
 * Folds the passages of added documents into one long string with a table of spans, and answers
 * queries by scanning it. find() first tests a document's whole stretch for the terms, then walks
 * its passages for the ones worth a snippet. Matching runs on the folded text, while snippet()
 * searches the original passage again, so its offsets belong to the text shown. add() grows the
 * document list and m_firstSpan in step, and find() pairs them by index.
 */
#include "reader/search_index.h"

#include <algorithm>

namespace reader {

namespace {

constexpr qsizetype kContextBefore = 16;
constexpr qsizetype kSnippetLength = 72;
constexpr QChar kPassageEnd = QChar(0);

// Counts matches that do not overlap: "aa" in "aaaa" gives 2. The term must not be empty, because
// the search advances by its length.
int countIn(QStringView text, QStringView term)
{
    int count = 0;
    for (qsizetype at = text.indexOf(term); at >= 0; at = text.indexOf(term, at + term.size()))
        ++count;
    return count;
}

bool holdsAny(QStringView text, const QStringList &terms)
{
    return std::any_of(terms.begin(), terms.end(), [text](const QString &term) { return text.contains(term); });
}

// Keeps a cut from splitting a surrogate pair.
qsizetype snapBack(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
}

} // namespace

void SearchIndex::add(SearchDocument document)
{
    m_firstSpan.append(m_passageSpans.size());
    for (const SearchPassage &passage : document.passages) {
        const qsizetype start = m_folded.size();
        m_folded.append(foldForSearch(passage.text));
        m_passageSpans.append({start, m_folded.size()});
        // Keeps a term without U+0000 from matching across two passages when find() scans them as
        // one stretch. In an empty index, folded passages "ab" and "cd" get the spans 0 to 2 and 3
        // to 5.
        m_folded.append(kPassageEnd);
    }
    // Moved only after the loop, which still reads the document's passages.
    m_documents.append(std::move(document));
}

QList<SearchHit> SearchIndex::find(QStringView query, int maxSnippets) const
{
    const QStringList terms = searchTerms(query);
    if (terms.isEmpty())
        return {};
    const QStringView folded(m_folded);
    QList<SearchHit> hits;
    for (int d = 0; d < m_documents.size(); ++d) {
        const qsizetype first = m_firstSpan[d];
        const qsizetype last = d + 1 < m_firstSpan.size() ? m_firstSpan[d + 1] : m_passageSpans.size();
        if (first == last)
            continue;
        const QStringView text = folded.sliced(m_passageSpans[first].start,
                                               m_passageSpans[last - 1].end - m_passageSpans[first].start);
        SearchHit hit{d, 0, -1, {}};
        for (const QString &term : terms) {
            const int count = countIn(text, term);
            if (count == 0) {
                // Drops what earlier terms added, so that the test after the loop skips the
                // document.
                hit.count = 0;
                break;
            }
            hit.count += count;
        }
        if (hit.count == 0)
            continue;
        const QList<SearchPassage> &passages = m_documents[d].passages;
        for (qsizetype p = first; p < last && hit.snippets.size() < maxSnippets; ++p) {
            const Span span = m_passageSpans[p];
            if (!holdsAny(folded.sliced(span.start, span.end - span.start), terms))
                continue;
            const SearchPassage &passage = passages[p - first];
            // Set with the first snippet only: a first match outside the cards leaves -1, and a
            // later passage in a card must not replace it.
            if (hit.card < 0 && hit.snippets.isEmpty())
                hit.card = passage.card;
            hit.snippets.append(snippet(passage, terms));
        }
        hits.append(std::move(hit));
    }
    return hits;
}

SearchSnippet SearchIndex::snippet(const SearchPassage &passage, const QStringList &terms)
{
    const QStringView text(passage.text);
    const QList<TextRange> ranges = findTerms(text, terms);
    const qsizetype firstMatch = ranges.isEmpty() ? 0 : ranges.first().start;
    // With 200 code units and a match at 50, the window is 34 to 106. With a match at 180 it would
    // be 164 to 200, and the step below moves its start back to 128.
    qsizetype start = snapBack(text, std::max<qsizetype>(0, firstMatch - kContextBefore));
    const qsizetype end = snapBack(text, std::min(text.size(), start + kSnippetLength));
    // A short passage shows whole rather than cut at its start.
    if (end == text.size())
        start = snapBack(text, std::max<qsizetype>(0, std::min(start, end - kSnippetLength)));

    const QString before = start > 0 ? QStringLiteral("…") : QString();
    SearchSnippet result;
    result.card = passage.card;
    result.text = before + text.sliced(start, end - start).toString() + (end < text.size() ? QStringLiteral("…") : QString());
    // Replaces one character by one, so the highlight offsets computed below still fit.
    for (QChar &ch : result.text) {
        if (ch == u'\n' || ch == u'\r' || ch == u'\t')
            ch = u' ';
    }
    for (const TextRange &range : ranges) {
        // Clips the match to the window, then shifts it past the leading "…": a match at 50 in a
        // window from 34 is highlighted at 17.
        const qsizetype from = std::max(range.start, start);
        const qsizetype to = std::min(range.start + range.length, end);
        if (from < to)
            result.highlights.append({from - start + before.size(), to - from});
    }
    return result;
}

qsizetype SearchIndex::memoryBytes() const
{
    qsizetype bytes = m_folded.capacity() * qsizetype(sizeof(QChar));
    bytes += m_passageSpans.capacity() * qsizetype(sizeof(Span)) + m_firstSpan.capacity() * qsizetype(sizeof(qsizetype));
    for (const SearchDocument &document : m_documents) {
        bytes += qsizetype(sizeof(SearchDocument)) + (document.title.size() + document.sectionId.size()) * 2;
        for (const SearchPassage &passage : document.passages)
            bytes += qsizetype(sizeof(SearchPassage)) + passage.text.capacity() * qsizetype(sizeof(QChar));
    }
    return bytes;
}

} // namespace reader
