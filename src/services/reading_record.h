#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class PreferencesStore;

// Section key ("stage_03" + "." + "3.1") -> time of the latest mark, in whole
// milliseconds since the Unix epoch.
using ReadingRecord = QMap<QString, qint64>;

// The reading record as it is stored: one JSON object text under PreferenceKeys::readMap.
namespace ReadingRecords {

// The reading rule: anything unreadable (not text, not JSON, not an object, a
// member that is not a number) is an empty record, never an error.
ReadingRecord decode(const QVariant &stored);
QString encode(const ReadingRecord &record);

// Both records' sections, each with its later mark: no mark is ever lost.
ReadingRecord merged(ReadingRecord ours, const ReadingRecord &theirs);
// Marks from elsewhere are taken only from the years 2000 to 2100.
bool isPlausibleMark(qint64 msSinceEpoch);
// A record received from elsewhere: its plausible marks, whatever else it holds.
ReadingRecord plausibleMarks(const QString &text);

// Two programs marking on the same preferences file keep both marks.
void installMergeRule(PreferencesStore &store);

} // namespace ReadingRecords
