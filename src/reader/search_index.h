#pragma once

// A search over the whole handbook: documents (a section, a stopover, the preface,
// the conclusion) made of the passages a reader sees, each passage in a card of
// its page. A query's words must all occur in one document; each may occur in any
// of its passages. The index keeps each document's passages and their folded form,
// one after the other, and scans that; at this size a scan answers within
// milliseconds and needs no more memory than the text itself.

#include "reader/search_fold.h"

#include <QList>
#include <QString>

namespace reader {

struct SearchPassage
{
    int card = -1; // the page's expandable card holding it; -1 outside the cards
    QString text;
};

struct SearchDocument
{
    enum class Kind { Section, Stopover, Preface, Conclusion };
    Kind kind = Kind::Section;
    QString stageId; // empty for the preface and the conclusion
    QString stageTitle;
    QString sectionId;
    QString title;
    QList<SearchPassage> passages;
};

struct SearchSnippet
{
    QString text; // a piece of one passage, "…" where it was cut
    QList<TextRange> highlights; // in text
    int card = -1;
};

struct SearchHit
{
    int document = 0; // in reading order, as the documents were added
    int count = 0;    // occurrences of all words together
    int card = -1;    // the card of the first occurrence
    QList<SearchSnippet> snippets;
};

class SearchIndex
{
public:
    void add(SearchDocument document);

    // The documents holding every word of the query, in reading order, each with
    // up to maxSnippets snippets from different passages. No words, no hits.
    QList<SearchHit> find(QStringView query, int maxSnippets = 2) const;

    qsizetype size() const { return m_documents.size(); }
    const SearchDocument &document(int index) const { return m_documents.at(index); }

    // What the index holds, in bytes, roughly: the text and its folded form.
    qsizetype memoryBytes() const;

    // The window of a passage shown around its first occurrence.
    static SearchSnippet snippet(const SearchPassage &passage, const QStringList &terms);

private:
    struct Span
    {
        qsizetype start; // in m_folded
        qsizetype end;
    };

    QList<SearchDocument> m_documents;
    QString m_folded;              // every passage folded, each followed by U+0000
    QList<Span> m_passageSpans;    // all passages, document after document
    QList<qsizetype> m_firstSpan;  // per document, its first passage in m_passageSpans
};

} // namespace reader
