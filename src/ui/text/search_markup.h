#pragma once

#include "reader/search_fold.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Rich text for a plain text with some ranges marked: what a search result's
// snippet and a matching table cell show. Everything else is escaped.
class SearchMarkup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Marked ranges get `background` behind them and `foreground` as their text: one
    // pair from the theme, so the marked words read whatever the text's own colour.
    static QString html(const QString &text, const QList<reader::TextRange> &marked, const QColor &background,
                        const QColor &foreground);

    // The text marked wherever a word of the query occurs; escaped text alone when none does.
    Q_INVOKABLE static QString highlight(const QString &text, const QString &query, const QColor &background,
                                         const QColor &foreground);
    // Whether a word of the query occurs in the text.
    Q_INVOKABLE static bool matches(const QString &text, const QString &query);
};
