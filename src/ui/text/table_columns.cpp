/*
 * Works out a table's column widths from its cells, listed row by row with the header row first.
 * widths() measures two widths for each column, one that keeps its lines whole and one that just
 * holds its widest unbreakable piece, and fit() settles between them by the room there is.
 */
#include "ui/text/table_columns.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numeric>

QList<double> TableColumns::fit(const QList<double> &natural, const QList<double> &smallest, double room)
{
    const double wanted = std::accumulate(natural.begin(), natural.end(), 0.0);
    if (wanted <= room || natural.size() != smallest.size())
        return natural;
    const double least = std::accumulate(smallest.begin(), smallest.end(), 0.0);
    // When even the smallest widths do not fit, they are returned as they are, and the table may
    // be wider than the room.
    if (least >= room)
        return smallest;
    // Each column gets its smallest width and a share of what is left by how much more it wants.
    const double spare = room - least;
    // Above zero here, since least < room < wanted. For natural widths 100 and 300, smallest 50
    // and 100 and a room of 250, spare is 100 and extra 250, which gives 70 and 180. Rounding down
    // keeps the sum within the room.
    const double extra = wanted - least;
    QList<double> widths;
    for (qsizetype i = 0; i < natural.size(); ++i)
        widths.append(std::floor(smallest[i] + spare * (natural[i] - smallest[i]) / extra));
    return widths;
}

double TableColumns::widestPiece(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    double widest = 0;
    qsizetype start = 0;
    while (breaks.toNextBoundary() >= 0) {
        const qsizetype end = breaks.position();
        // A piece includes the space after its word, which needs no width at the end of a line, so
        // it is trimmed off.
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

QList<double> TableColumns::widths(const QStringList &cells, int columns, const QFont &font,
                                   const QFont &headerFont, double padding, double room)
{
    if (columns <= 0)
        return {};
    QList<double> natural(columns, 2 * padding);
    QList<double> smallest(columns, 2 * padding);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QFont &cellFont = i < columns ? headerFont : font;
        const int column = int(i % columns);
        const QString text = cells.at(i);
        double longestLine = 0;
        for (const QString &line : text.split(u'\n'))
            longestLine = std::max(longestLine, QFontMetricsF(cellFont).horizontalAdvance(line));
        natural[column] = std::max(natural[column], std::ceil(longestLine) + 1 + 2 * padding);
        smallest[column] = std::max(smallest[column], std::ceil(widestPiece(text, cellFont)) + 2 * padding);
    }
    return fit(natural, smallest, room);
}
