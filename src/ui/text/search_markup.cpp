/*
 * Cuts a plain text at its marked ranges and joins the escaped pieces, each marked one in a
 * coloured span. highlight() finds the ranges for a query and passes them to html(), while
 * matches() only looks for a term in the folded text.
 */
#include "ui/text/search_markup.h"

QString SearchMarkup::html(const QString &text, const QList<reader::TextRange> &marked, const QColor &background,
                          const QColor &foreground)
{
    const QString open =
        QStringLiteral("<span style=\"background-color:%1;color:%2\">").arg(background.name(), foreground.name());
    QString result;
    qsizetype at = 0;
    for (const reader::TextRange &range : marked) {
        // Ranges are expected in ascending order. One that starts before the end of the last one
        // written is left out whole, so no text appears twice: after 0 to 5, a range from 3 is
        // skipped.
        if (range.start < at || range.start + range.length > text.size())
            continue;
        // Escaping has to follow the cutting, because it lengthens the text and would shift the
        // positions.
        result += text.sliced(at, range.start - at).toHtmlEscaped();
        result += open + text.sliced(range.start, range.length).toHtmlEscaped() + QStringLiteral("</span>");
        at = range.start + range.length;
    }
    result += text.sliced(at).toHtmlEscaped();
    return result;
}

QString SearchMarkup::highlight(const QString &text, const QString &query, const QColor &background,
                               const QColor &foreground)
{
    return html(text, reader::findTerms(text, reader::searchTerms(query)), background, foreground);
}

bool SearchMarkup::matches(const QString &text, const QString &query)
{
    const QStringList terms = reader::searchTerms(query);
    if (terms.isEmpty())
        return false;
    const QString folded = reader::foldForSearch(text);
    return std::any_of(terms.begin(), terms.end(), [&folded](const QString &term) { return folded.contains(term); });
}
