#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The widths of a table's columns in the room it is given. Each column is as wide as
// its widest cell on one line when all fit; otherwise the cells wrap, each column
// keeping at least its widest unbreakable piece (a Latin word or number; Chinese breaks
// between characters) and sharing the rest by how much more it would take. Only when
// even those pieces do not fit is the table wider than its room, and scrolls.
class TableColumns : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // From each column's natural and smallest width; the room as a total.
    static QList<double> fit(const QList<double> &natural, const QList<double> &smallest, double room);

    // The widest stretch of `text` that may not be broken, in `font`.
    static double widestPiece(const QString &text, const QFont &font);

    // The column widths for `cells` (row by row, `columns` to a row; the first row in
    // `headerFont`), each cell with `padding` beside its text, in `room`.
    Q_INVOKABLE static QList<double> widths(const QStringList &cells, int columns, const QFont &font,
                                            const QFont &headerFont, double padding, double room);
};
