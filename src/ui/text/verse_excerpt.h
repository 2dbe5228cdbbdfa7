#pragma once

#include <QString>

// The start of a verse for a card: at most `limit` UTF-16 code units followed by
// "…" when the verse is longer. The cut falls on a character boundary, so an emoji
// or a letter with its marks is never split into a broken glyph.
QString verseExcerpt(const QString &verse, qsizetype limit = 80);
