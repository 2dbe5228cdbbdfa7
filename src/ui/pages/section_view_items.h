#pragma once

// What the section page shows inside a card or a stopover, as plain values for
// the views: text runs, tables with their rows made square, and the verse layout
// of a lamp card. Each item is a map with a "type" of "text", "table", "lamp" or
// "more" (the note under a text shown only in part, with the count left out as "hidden").

#include "reader/section_parser.h"
#include "reader/table_blocks.h"

#include <QStringView>
#include <QVariantList>

namespace SectionViewItems {

// How many characters of one text show at first, and how many more each press of
// "显示更多" adds. Laying out a text holds the GUI thread in proportion to its length:
// a hostile text of millions of characters is never laid out whole.
constexpr qsizetype kShownStep = 20000;

// The first `shown` characters of `text` (the whole when shorter), never ending
// inside a surrogate pair.
QStringView shownPart(QStringView text, qsizetype shown);

// The children of an expandable card, each with the gap above it ("gapAbove"), for
// the first `shown` characters of its text; when that leaves some out, the last
// child is the "more" note.
QVariantList cardItems(const reader::SectionCard &card, qsizetype shown = kShownStep);

// The items of the stopover card, in text order, each with the gap above it; cut
// the same way.
QVariantList stopoverItems(QStringView text, qsizetype shown = kShownStep);

// A table as a flat list of cells ("cells": text and whether it is a header cell)
// and its number of columns ("columns"): the header row's cell count, every other
// row filled or cut to it.
QVariantMap tableItem(const reader::TableRows &rows);

} // namespace SectionViewItems
