/*
 * Cuts a long verse by stepping back from the limit to the nearest grapheme boundary, so the cut
 * never passes it.
 */
#include "ui/text/verse_excerpt.h"

#include <QTextBoundaryFinder>

QString verseExcerpt(const QString &verse, qsizetype limit)
{
    if (verse.size() <= limit)
        return verse;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, verse);
    characters.setPosition(limit);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return verse.left(characters.position()) + u'…';
}
