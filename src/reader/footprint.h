#pragma once

// The text of the 👣 card as the section page shows it: a first line that only
// repeats the card's heading (👣 and 【过来人的脚印】) is left out.

#include <QString>
#include <QStringView>

namespace reader {

// Empty when nothing is left, in which case there is no 👣 card.
QString footprintCardText(QStringView text);

} // namespace reader
