#pragma once

// What the section page shows inside a card or a stopover, as plain values for
// the views: text runs, tables with their rows made square, and the verse layout
// of a lamp card. Each item is a map with a "type" of "text", "table" or "lamp".

#include "reader/section_parser.h"
#include "reader/table_blocks.h"

#include <QStringView>
#include <QVariantList>

namespace SectionViewItems {

// The children of an expandable card, each with the gap above it ("gapAbove").
QVariantList cardItems(const reader::SectionCard &card);

// The items of the stopover card, in text order, each with the gap above it.
QVariantList stopoverItems(QStringView text);

// A table as a flat list of cells ("cells": text and whether it is a header cell)
// and its number of columns ("columns"): the header row's cell count, every other
// row filled or cut to it.
QVariantMap tableItem(const reader::TableRows &rows);

} // namespace SectionViewItems
