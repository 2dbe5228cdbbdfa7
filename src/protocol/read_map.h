#pragma once

#include <QMap>
#include <QString>
#include <optional>

// The reading record: section key ("stage_03" + "." + "3.1") -> time of the latest
// mark, in whole milliseconds since the Unix epoch. It travels as the text of one
// JSON object, each member a section key with its mark.
using ReadMap = QMap<QString, qint64>;

// The reading record's rule, the same on both sides of the wire: the text of a JSON
// object whose every member is a number (a fraction is cut off), a mark from the
// years 2000 to 2100. What a side already keeps is read by its shape alone (kept), so
// that no mark it holds is lost for its date.
namespace ReadMaps {

// A record as received: the whole text keeps the rule, or none, with why (naming the
// member) in `fault`. A server refuses such a record.
std::optional<ReadMap> parse(const QString &text, QString *fault = nullptr);
// The members of a received text that keep the rule, whatever else it holds: what a
// device takes from a reply, merging it into its own record.
ReadMap plausibleMarks(const QString &text);
// A record already kept: a JSON object of numbers, of any date; none when it is not
// one, or a mark does not fit 64 bits.
std::optional<ReadMap> kept(const QString &text);

QString encode(const ReadMap &record);
// Both records' sections, each with its later mark: no mark is ever lost.
ReadMap merged(ReadMap ours, const ReadMap &theirs);
// Marks from 2000-01-01 up to the end of 2100 (UTC).
bool isPlausibleMark(qint64 msSinceEpoch);

} // namespace ReadMaps
