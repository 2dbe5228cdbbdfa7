#pragma once

#include "services/bookmarks.h"
#include "services/reading_calendar.h"
#include "services/record_export.h"
#include "services/reflections.h"

#include <QDate>
#include <optional>

// The reader's own record as the pages use it: bookmarks, reflections, completed
// days and the reading calendar, on this installation's preferences and clock.
namespace PersonalRecord {

// False before the program's platform is set up, or after it is gone.
bool isOpen();
QDate today();

QList<Bookmark> bookmarks();
bool isBookmarked(const QString &stageId, const QString &sectionId);
bool addBookmark(const QString &stageId, const QString &sectionId, const QString &title);
bool removeBookmark(const QString &stageId, const QString &sectionId);

QList<Reflection> reflections();
std::optional<Reflection> reflectionOn(QDate day);
bool saveReflection(QDate day, const QString &reference, const QString &text);

qsizetype completedDays();
ReadingCalendar calendar(int weeks);
RecordSnapshot snapshot();

} // namespace PersonalRecord
