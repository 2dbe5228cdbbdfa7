/*
 * Rebuilds the whole document from the stored properties whenever one of them changes. Each setter
 * ignores an equal value, which spares a rebuild, and otherwise stores it, signals and calls
 * rebuild(). That empties the document, fills it run by run through insertRun(), which splits a
 * run further at emoji and line ends, and then lets markHighlights() colour the search matches.
 * The marking comes last because it selects by position in the finished text.
 */
#include "ui/text/language_run_document.h"

#include "reader/language_runs.h"
#include "reader/search_fold.h"

#include <QScopeGuard>
#include <QStringList>
#include <QTextDocument>

namespace {

// Pictographs, symbols and the marks that join or colour them.
bool isEmoji(char32_t c)
{
    // The variation selector U+FE0F and the joiner U+200D count as emoji, so that a sequence held
    // together by them is not cut by a font change.
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F || c == 0x200D
        || (c >= 0x2B00 && c <= 0x2BFF);
}

} // namespace

LanguageRunDocument::LanguageRunDocument(QObject *parent)
    : QObject(parent)
{
}

void LanguageRunDocument::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    m_document = document;
    emit documentChanged();
    rebuild();
}

void LanguageRunDocument::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    rebuild();
}

void LanguageRunDocument::setPixelSize(double pixelSize)
{
    if (m_pixelSize == pixelSize)
        return;
    m_pixelSize = pixelSize;
    emit lineHeightChanged();
    rebuild();
}

void LanguageRunDocument::setLineHeight(double lineHeight)
{
    if (m_lineHeight == lineHeight)
        return;
    m_lineHeight = lineHeight;
    emit lineHeightChanged();
    rebuild();
}

void LanguageRunDocument::setRunFamily(const QString &family)
{
    if (m_runFamily == family)
        return;
    m_runFamily = family;
    emit runFamilyChanged();
    rebuild();
}

void LanguageRunDocument::setEmojiFamily(const QString &family)
{
    if (m_emojiFamily == family)
        return;
    m_emojiFamily = family;
    emit runFamilyChanged();
    rebuild();
}

void LanguageRunDocument::setHighlightQuery(const QString &query)
{
    if (m_highlightQuery == query)
        return;
    m_highlightQuery = query;
    emit highlightChanged();
    rebuild();
}

void LanguageRunDocument::setHighlightColor(const QColor &color)
{
    if (m_highlightColor == color)
        return;
    m_highlightColor = color;
    emit highlightChanged();
    rebuild();
}

void LanguageRunDocument::setHighlightTextColor(const QColor &color)
{
    if (m_highlightTextColor == color)
        return;
    m_highlightTextColor = color;
    emit highlightChanged();
    rebuild();
}

void LanguageRunDocument::rebuild()
{
    // Properties may be set before there is a document; their values wait in the members until
    // setDocument() rebuilds. The pointer also turns null when the document is destroyed.
    if (!m_document)
        return;
    QTextBlockFormat paragraph;
    // A fixed height is given in pixels, so the multiple is converted here: 1.5 at a font size of
    // 14 gives 21.
    paragraph.setLineHeight(m_lineHeight * m_pixelSize, QTextBlockFormat::FixedHeight);
    const QTextCharFormat base;
    QTextCharFormat foreign;
    foreign.setFontFamilies(QStringList{m_runFamily});

    QTextCursor cursor(m_document->textDocument());
    // The edit block joins the emptying, filling and marking into one change of the document.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // An emptied document still has one block, and insertRun() formats only the blocks it adds, so
    // the first paragraph gets its format here.
    cursor.setBlockFormat(paragraph);
    cursor.setCharFormat(base);
    for (const reader::LanguageRun &run : reader::splitTextByLanguage(m_text))
        insertRun(cursor, run.text, run.cls == reader::LanguageClass::Other ? base : foreign, paragraph);
    markHighlights(cursor);
    cursor.endEditBlock();
}

// Inserts one run line by line, its emoji in the emoji font.
void LanguageRunDocument::insertRun(QTextCursor &cursor, QStringView run, const QTextCharFormat &format,
                                    const QTextBlockFormat &paragraph)
{
    QTextCharFormat emoji = format;
    emoji.setFontFamilies(QStringList{m_emojiFamily});
    qsizetype start = 0;
    bool inEmoji = false;
    // Text from start on waits until its kind changes; flush() then writes it up to end in the
    // font of that kind and moves start there. For "ab" and an emoji, flush(2) writes "ab" in the
    // run's font and the final flush writes the emoji.
    const auto flush = [&](qsizetype end) {
        QStringView piece = run.sliced(start, end - start);
        const QList<QStringView> lines = piece.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(paragraph, format);
            // A CR before the line feed would open a paragraph of its own.
            QStringView line = lines[i];
            if (line.endsWith(u'\r') && i + 1 < lines.size())
                line.chop(1);
            cursor.insertText(line.toString(), inEmoji ? emoji : format);
        }
        start = end;
    };
    for (qsizetype i = 0; i < run.size();) {
        // Characters above U+FFFF take two UTF-16 units, so a pair is judged and stepped over as
        // one, and a flush never falls between its halves.
        const bool pair = run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(run[i], run[i + 1]) : run[i].unicode();
        if (isEmoji(point) != inEmoji) {
            // The flush must come before inEmoji flips, since it writes the waiting piece in the
            // old kind's font. A run that begins with an emoji flushes an empty piece here, which
            // adds no text.
            flush(i);
            inEmoji = !inEmoji;
        }
        i += pair ? 2 : 1;
    }
    flush(run.size());
}

// The document holds the text with each CR before a line feed left out, one
// position per remaining character, so the matches are found in that same text.
void LanguageRunDocument::markHighlights(QTextCursor &cursor)
{
    const int before = m_firstHighlight;
    m_firstHighlight = -1;
    // The highlight setters signal before the rebuild, while firstHighlight still has its old
    // value. This guard signals again on either way out if the position has changed, also when it
    // falls back to -1.
    const auto reportChange = qScopeGuard([&] {
        if (m_firstHighlight != before)
            emit highlightChanged();
    });
    const QStringList terms = reader::searchTerms(m_highlightQuery);
    if (terms.isEmpty())
        return;
    const QString shown = QString(m_text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextCharFormat marked;
    marked.setBackground(m_highlightColor);
    marked.setForeground(m_highlightTextColor);
    for (const reader::TextRange &range : reader::findTerms(shown, terms)) {
        if (m_firstHighlight < 0)
            m_firstHighlight = int(range.start);
        // The first call moves the anchor too and the second leaves it, which selects the match:
        // start 4 and length 3 select positions 4 to 7.
        cursor.setPosition(int(range.start));
        cursor.setPosition(int(range.start + range.length), QTextCursor::KeepAnchor);
        // Merging changes the two colours only, so a marked Greek word or emoji keeps its font
        // family.
        cursor.mergeCharFormat(marked);
    }
}
