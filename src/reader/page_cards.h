#pragma once

// The cards that the section page shows for a parse result: the 核心视角 card
// with the stage's role in front, and the 👣 card without a first line that only
// repeats its heading (and left out when nothing else remains).

#include "reader/section_parser.h"

#include <QList>
#include <QStringView>

namespace reader {

QList<SectionCard> pageCards(const ParseResult &parsed, QStringView stageId);

} // namespace reader
