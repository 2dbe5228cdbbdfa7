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

bool isOpen()
{
    return Platform::isInstalled();
}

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
    return Reflections::save(preferences(), {day, reference, text, nowMs()});
}

qsizetype completedDays()
{
    return CompletedDays::count(preferences());
}

ReadingCalendar calendar(int weeks)
{
    return ReadingCalendar::of(ReadingRecords::decode(preferences().value(PreferenceKeys::readMap.name)), today(), weeks);
}

RecordSnapshot snapshot()
{
    return RecordExport::collect(preferences(), Platform::current().clock().now());
}

} // namespace PersonalRecord
