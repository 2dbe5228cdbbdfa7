#pragma once

#include <QDate>
#include <QList>
#include <QString>

class PreferencesStore;

// The local days on which the reader completed the devotional, kept as a set of
// dates: a second completion on one day, or one after the clock was set back to a
// day already counted, adds nothing.
namespace CompletedDays {

inline const QString kKey = QStringLiteral("devotional_completed_days");

// The stored days, oldest first; an unreadable value reads as none.
QList<QDate> read(const PreferencesStore &store);
// The stored text with `day` among the days.
QString withDay(const PreferencesStore &store, QDate day);
qsizetype count(const PreferencesStore &store);

} // namespace CompletedDays
