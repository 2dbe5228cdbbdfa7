#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "services/storage_keys.h"

class PreferencesStore;

// The local days on which the reader completed the devotional, kept as a set of
// dates: a second completion on one day, or one after the clock was set back to a
// day already counted, adds nothing.
namespace CompletedDays {

inline const QString kKey = PreferenceKeys::completedDays.name;

// The stored days, oldest first; an unreadable value reads as none.
QList<QDate> read(const PreferencesStore &store);
// The stored text with `day` among the days.
QString withDay(const PreferencesStore &store, QDate day);
qsizetype count(const PreferencesStore &store);

} // namespace CompletedDays
