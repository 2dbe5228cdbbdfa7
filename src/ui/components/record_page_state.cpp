/*
 * Turns the personal record into lists of plain maps that the page can show. refresh() rebuilds
 * all of them, while setCalendarWeeks() rereads only the calendar, and both announce the result
 * through the one changed() signal the properties share. Bookmarks and answers open through
 * openSection(), which emits openRequested only if the stage file still has the section.
 */
#include "ui/components/record_page_state.h"

#include "services/asset_paths.h"
#include "services/content_service.h"
#include "services/personal_record.h"
#include "services/section_label.h"
#include "ui/log_categories.h"
#include "ui/pages/section_links.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString dayLabel(QDate day)
{
    // Single M and d leave out leading zeros: 2026年3月4日.
    return day.toString(u"yyyy年M月d日"_s);
}

QVariantList calendarItems(const ReadingCalendar &calendar)
{
    QVariantList items;
    // The first day anchors the columns, and the weekday gives the row, Monday being 0. Nine days
    // after a first Monday is column 1, row 2. With no days the invalid date is never used, as the
    // loop does not run.
    const QDate first = calendar.days.isEmpty() ? QDate() : calendar.days.first().date;
    for (const CalendarDay &day : calendar.days) {
        QStringList sections;
        for (const QString &key : day.sections)
            sections.append(sectionLabel(key));
        const int count = int(day.sections.size());
        items.append(QVariantMap{{u"date"_s, day.date.toString(Qt::ISODate)},
                                 {u"label"_s, dayLabel(day.date)},
                                 {u"count"_s, count},
                                 {u"level"_s, RecordPageState::level(count)},
                                 {u"column"_s, int(first.daysTo(day.date) / 7)},
                                 {u"row"_s, day.date.dayOfWeek() - 1},
                                 {u"sections"_s, sections}});
    }
    return items;
}

QVariantList monthItems(const ReadingCalendar &calendar)
{
    QVariantList items;
    int lastMonth = 0;
    // Steps a week at a time, which relies on the days being consecutive and starting on a Monday,
    // so that i / 7 matches the column in calendarItems().
    for (qsizetype i = 0; i < calendar.days.size(); i += 7) {
        const QDate monday = calendar.days.at(i).date;
        // Only a change of month gets a label: weeks starting on 30 March and 6 April put 4月 on
        // the second. Starting from 0, which is no month, labels the first column too.
        if (monday.month() == lastMonth)
            continue;
        lastMonth = monday.month();
        items.append(QVariantMap{{u"column"_s, int(i / 7)}, {u"label"_s, u"%1月"_s.arg(monday.month())}});
    }
    return items;
}

} // namespace

RecordPageState::RecordPageState(QObject *parent)
    : QObject(parent)
{
    refresh();
}

int RecordPageState::level(int count)
{
    if (count <= 0)
        return 0;
    // One section gives 1, two or three give 2, four to six give 3, and seven or more give 4.
    return count == 1 ? 1 : count <= 3 ? 2 : count <= 6 ? 3 : 4;
}

void RecordPageState::refresh()
{
    m_completedDays = int(PersonalRecord::completedDays());

    readCalendar();

    // Each list is emptied before it is filled, or a second refresh would show its entries twice.
    m_bookmarks.clear();
    for (const Bookmark &bookmark : PersonalRecord::bookmarks()) {
        // The stored milliseconds are read as local time, so the date shown is the reader's own
        // day, not the UTC one.
        const QDateTime added = QDateTime::fromMSecsSinceEpoch(bookmark.addedAt, Qt::LocalTime);
        m_bookmarks.append(QVariantMap{{u"stageId"_s, bookmark.stageId},
                                       {u"sectionId"_s, bookmark.sectionId},
                                       {u"title"_s, bookmark.title.isEmpty() ? bookmark.sectionId : bookmark.title},
                                       {u"place"_s, sectionLabel(bookmark.stageId, bookmark.sectionId)},
                                       {u"added"_s, dayLabel(added.date())}});
    }

    m_reflections.clear();
    for (const Reflection &reflection : PersonalRecord::reflections())
        m_reflections.append(QVariantMap{{u"day"_s, dayLabel(reflection.day)},
                                         {u"reference"_s, reflection.reference},
                                         {u"text"_s, reflection.text}});

    m_answers.clear();
    for (const Answer &answer : PersonalRecord::answers()) {
        const QDateTime saved = QDateTime::fromMSecsSinceEpoch(answer.savedAt, Qt::LocalTime);
        m_answers.append(QVariantMap{{u"stageId"_s, answer.stageId},
                                     {u"sectionId"_s, answer.sectionId},
                                     {u"title"_s, answer.title.isEmpty() ? sectionLabel(answer.stageId, answer.sectionId)
                                                                         : answer.title},
                                     {u"saved"_s, dayLabel(saved.date())},
                                     {u"text"_s, answer.text}});
    }
    // Sent once everything is filled, so a view never reads new bookmarks beside old answers.
    emit changed();
}

void RecordPageState::readCalendar()
{
    const ReadingCalendar calendar = PersonalRecord::calendar(m_weeks);
    m_calendarDays = calendarItems(calendar);
    m_calendarMonths = monthItems(calendar);
    m_currentStreak = calendar.currentStreak;
    m_longestStreak = calendar.longestStreak;
}

// Resizing the window changes only the calendar, so only it is read again.
void RecordPageState::setCalendarWeeks(int weeks)
{
    // Clamped before comparing: going from 60 to 70 weeks stays at 53 and reads nothing.
    const int clamped = std::clamp(weeks, kMinWeeks, kMaxWeeks);
    if (clamped == m_weeks)
        return;
    m_weeks = clamped;
    readCalendar();
    emit changed();
}

void RecordPageState::removeBookmark(const QString &stageId, const QString &sectionId)
{
    if (!PersonalRecord::removeBookmark(stageId, sectionId))
        qCWarning(lcRecordPage) << "The bookmark could not be removed";
    // Runs after a failure as well, so the page shows what the record still holds.
    refresh();
}

void RecordPageState::openBookmark(const QString &stageId, const QString &sectionId)
{
    openSection(stageId, sectionId, {});
}

void RecordPageState::openAnswer(const QString &stageId, const QString &sectionId)
{
    openSection(stageId, sectionId, {{u"focusAnswer"_s, true}});
}

// The arguments are taken by value because the coroutine outlives the caller's references once it
// suspends.
QCoro::Task<> RecordPageState::openSection(QString stageId, QString sectionId, QVariantMap extraInputs)
{
    QPointer self(this);
    const QJsonObject stageFile = co_await ContentService::loadJsonAsset(AssetPaths::stageFile(stageId));
    // The page may have closed during the load; no member may be touched then.
    if (!self)
        co_return;
    std::optional<QVariantMap> inputs = SectionLinks::inputsFor(stageFile, stageId, sectionId);
    if (!inputs) {
        qCInfo(lcRecordPage).noquote() << "A section of the record is no longer in the handbook:" << stageId << sectionId;
        co_return;
    }
    // Added last, so an extra input replaces one of the same name.
    inputs->insert(extraInputs);
    emit openRequested(u"SectionPage.qml"_s, *inputs);
}
