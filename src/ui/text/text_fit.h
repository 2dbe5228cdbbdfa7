#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// The type size at which a text fills a box without running out of it, laid out as
// a Text item lays out plain text: wrapped at words (anywhere when a word is too
// long), each "\n" a new line, line heights scaled by `lineHeight`.
namespace TextFit {

// The height the text takes at `width`.
qreal laidOutHeight(const QString &text, const QFont &font, qreal width, qreal lineHeight = 1.0);

// The largest whole pixel size from `minimum` to `maximum` at which the text fits
// `box`; `minimum` when even that does not fit.
int pixelSize(const QString &text, QFont font, QSizeF box, int minimum, int maximum, qreal lineHeight = 1.0);

} // namespace TextFit
