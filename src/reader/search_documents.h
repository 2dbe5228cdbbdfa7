#pragma once

// The search documents of the handbook's files: the passages each page shows, in
// the order it shows them, after the same parse the page does (cards, lamp verses,
// table cells), so that a search finds what a reader sees and not the markup.

#include "reader/search_index.h"

#include <QJsonObject>
#include <QList>

namespace reader {

// The stage's sections in grid order, then its stopover. entry is the stage's
// object in the index file (its title names the stage in the results).
QList<SearchDocument> stageDocuments(const QJsonObject &stageFile, const QJsonObject &entry);

SearchDocument prefaceDocument(const QJsonObject &preface);
SearchDocument conclusionDocument(const QJsonObject &conclusion);

} // namespace reader
