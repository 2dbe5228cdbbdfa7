#pragma once

// Finds text of an ordinary section that the reader would silently leave out or
// show in a way its writer hardly meant: no heading at all, lines before the
// first heading with no 核心视角 card to carry them, empty blocks, dropped walker
// entries, unclosed tables, verses without a closing mark, unrecognised headings.

#include <QStringList>
#include <QStringView>

namespace reader {

// One readable sentence per finding; none for a text the reader shows whole.
QStringList sectionTextProblems(QStringView text);

} // namespace reader
