#pragma once

#include "protocol/read_map.h"

#include <QString>
#include <QVariant>

class PreferencesStore;

// The reader's record of marks (ReadMap: section key -> ms of the latest mark).
using ReadingRecord = ReadMap;

// The reading record as this program stores it: one JSON object text under
// PreferenceKeys::readMap. Its marks are the reader's own, of any date (a clock gone
// wrong included); only what travels keeps the years rule (ReadMaps).
namespace ReadingRecords {

// The reading rule: anything unreadable (not text, not JSON, not an object, a
// member that is not a number) is an empty record, never an error.
ReadingRecord decode(const QVariant &stored);
QString encode(const ReadingRecord &record);

// Two programs marking on the same preferences file keep both marks.
void installMergeRule(PreferencesStore &store);

} // namespace ReadingRecords
