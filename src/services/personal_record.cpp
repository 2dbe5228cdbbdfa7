/*
 * Gives callers the reader's record without their handling the platform: each function fetches the
 * current preferences, adds the clock's time where a store needs it, and passes the call on. No
 * state is kept here, so a result is a reading of that moment and has to be asked for again after
 * a change.
 */
#include "services/personal_record.h"

#include "platform/platform.h"
#include "services/completed_days.h"
#include "services/reading_record.h"
#include "services/storage_keys.h"

namespace {

PreferencesStore &preferences()
{
    return Platform::current().preferences();
}

qint64 nowMs()
{
    return Platform::current().clock().now().toMSecsSinceEpoch();
}

} // namespace

namespace PersonalRecord {

// The other functions go straight to Platform::current() without asking this first.
bool isOpen()
{
    return Platform::isInstalled();
}

// Converted to local time before the date is taken: 23:30 UTC on 5 January is already 6 January at
// UTC+8.
QDate today()
{
    return Platform::current().clock().now().toLocalTime().date();
}

QList<Bookmark> bookmarks()
{
    return Bookmarks::list(preferences());
}

bool isBookmarked(const QString &stageId, const QString &sectionId)
{
    return Bookmarks::contains(preferences(), stageId, sectionId);
}

bool addBookmark(const QString &stageId, const QString &sectionId, const QString &title)
{
    // The members are filled by position and the first three are all texts, so a swapped pair
    // would still compile.
    return Bookmarks::add(preferences(), {stageId, sectionId, title, nowMs()});
}

bool removeBookmark(const QString &stageId, const QString &sectionId)
{
    return Bookmarks::remove(preferences(), stageId, sectionId, nowMs());
}

QList<Reflection> reflections()
{
    return Reflections::list(preferences());
}

std::optional<Reflection> reflectionOn(QDate day)
{
    return Reflections::forDay(preferences(), day);
}

bool saveReflection(QDate day, const QString &reference, const QString &text)
{
    // The time is that of saving, even when the reflection belongs to an earlier day.
    return Reflections::save(preferences(), {day, reference, text, nowMs()});
}

QList<Answer> answers()
{
    return Answers::list(preferences());
}

std::optional<Answer> answerFor(const QString &stageId, const QString &sectionId)
{
    return Answers::forSection(preferences(), stageId, sectionId);
}

bool saveAnswer(const QString &stageId, const QString &sectionId, const QString &title, const QString &text)
{
    return Answers::save(preferences(), {stageId, sectionId, title, text, nowMs()});
}

QList<Prayer> prayers()
{
    return PrayerStore::list(preferences());
}

std::optional<Prayer> addPrayer(const QString &title, const QString &content)
{
    return PrayerStore::add(preferences(), title, content, Platform::current().clock().now());
}

std::optional<Prayer> editPrayer(const QString &id, const QString &title, const QString &content)
{
    return PrayerStore::edit(preferences(), id, title, content);
}

std::optional<Prayer> markPrayerAnswered(const QString &id)
{
    // An answered prayer is given the local calendar day, whereas a removal is given the instant
    // in milliseconds.
    return PrayerStore::markAnswered(preferences(), id, today());
}

std::optional<Prayer> removePrayer(const QString &id)
{
    return PrayerStore::remove(preferences(), id, nowMs());
}

bool restorePrayer(const Prayer &prayer)
{
    return PrayerStore::restore(preferences(), prayer);
}

qsizetype completedDays()
{
    return CompletedDays::count(preferences());
}

ReadingCalendar calendar(int weeks)
{
    // The marks are decoded afresh on each call, and the local day is passed along with them.
    return ReadingCalendar::of(ReadingRecords::decode(preferences().value(PreferenceKeys::readMap.name)), today(), weeks);
}

RecordSnapshot snapshot()
{
    return RecordExport::collect(preferences(), Platform::current().clock().now());
}

} // namespace PersonalRecord
