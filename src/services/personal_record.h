#pragma once

#include "services/answers.h"
#include "services/bookmarks.h"
#include "services/prayer_store.h"
#include "services/reading_calendar.h"
#include "services/record_export.h"
#include "services/reflections.h"

#include <QDate>
#include <optional>

// The reader's own record as the pages use it: bookmarks, reflections, answers,
// prayers, completed days and the reading calendar, on this installation's
// preferences and clock.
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

QList<Answer> answers();
std::optional<Answer> answerFor(const QString &stageId, const QString &sectionId);
bool saveAnswer(const QString &stageId, const QString &sectionId, const QString &title, const QString &text);

QList<Prayer> prayers();
std::optional<Prayer> addPrayer(const QString &title, const QString &content);
std::optional<Prayer> editPrayer(const QString &id, const QString &title, const QString &content);
std::optional<Prayer> markPrayerAnswered(const QString &id);
std::optional<Prayer> removePrayer(const QString &id);
bool restorePrayer(const Prayer &prayer);

qsizetype completedDays();
ReadingCalendar calendar(int weeks);
RecordSnapshot snapshot();

} // namespace PersonalRecord
