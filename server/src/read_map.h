#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The reading record: section key -> time of the latest mark, in ms since the epoch.
using ReadMap = QMap<QString, qint64>;

namespace ReadMaps {

// A JSON object of numbers (reals are cut to their integer part); anything else is refused.
std::optional<ReadMap> parse(const QString &text);
QString encode(const ReadMap &map);
// Every section of both, each with the later of its two times.
ReadMap merged(const ReadMap &a, const ReadMap &b);

} // namespace ReadMaps
