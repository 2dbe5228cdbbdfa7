/*
 * Rewrites a text document whenever the text, line height, run family or document changes. The
 * setters ignore an equal value, and otherwise store it, signal and call rebuild, so properties
 * may be set in any order: without a document rebuild does nothing, and setting one later uses the
 * values stored so far.
 */
#include "ui/language_run_document.h"

#include "reader/language_runs.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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

void LanguageRunDocument::rebuild()
{
    if (!m_document)
        return;
    QTextDocument *document = m_document->textDocument();
    QTextBlockFormat paragraph;
    // The format takes a percentage: 1.5 becomes 150.
    paragraph.setLineHeight(m_lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    const QTextCharFormat base;
    QTextCharFormat foreign;
    foreign.setFontFamilies(QStringList{m_runFamily});

    QTextCursor cursor(document);
    // Groups the clearing and the inserts into one edit, so the document is not laid out again
    // after each step.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // An emptied document keeps one block, which insertBlock does not create, so it gets its
    // format here.
    cursor.setBlockFormat(paragraph);
    cursor.setCharFormat(base);
    for (const reader::LanguageRun &run : reader::splitTextByLanguage(m_text)) {
        const QTextCharFormat &format = run.cls == reader::LanguageClass::Other ? base : foreign;
        // A run ending in a line feed splits into a last empty line, so the paragraph is opened
        // here and the next run continues in it: "a\n" then "b" gives two paragraphs.
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(paragraph, base);
            // A CR before the line feed would open a paragraph of its own.
            QStringView line = lines[i];
            if (line.endsWith(u'\r') && i + 1 < lines.size())
                line.chop(1);
            cursor.insertText(line.toString(), format);
        }
    }
    cursor.endEditBlock();
}
