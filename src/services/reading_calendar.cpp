/*
 * Groups the marks by local day once, then builds both the grid and the streaks from that
 * grouping. The streaks span the whole record, also days before the grid begins.
 */
#include "services/reading_calendar.h"

#include <QDateTime>
#include <algorithm>

ReadingCalendar ReadingCalendar::of(const ReadingRecord &record, QDate today, int weeks)
{
    const QMap<QDate, QStringList> byDay = byLocalDay(record);
    const QList<QDate> dayList = byDay.keys();
    const QSet<QDate> readingDays(dayList.begin(), dayList.end());

    ReadingCalendar calendar;
    // With today Wednesday 18 March 2026 and two weeks, this goes back to Monday the 16th, then to
    // the 9th, giving ten days. Fewer than one week counts as one.
    const QDate first = today.addDays(1 - today.dayOfWeek()).addDays(-7 * qint64(std::max(weeks, 1) - 1));
    // Step by calendar day, never by 24 hours: days around a clock change are 23 or 25 hours long.
    for (QDate day = first; day <= today; day = day.addDays(1))
        calendar.days.append(CalendarDay{day, byDay.value(day)});
    calendar.currentStreak = currentRun(readingDays, today);
    calendar.longestStreak = longestRun(readingDays);
    return calendar;
}

QMap<QDate, QStringList> ReadingCalendar::byLocalDay(const ReadingRecord &record)
{
    // The time comes first in the pair, so sorting orders by time and then by section key.
    QList<std::pair<qint64, QString>> marks;
    for (auto it = record.begin(); it != record.end(); ++it)
        marks.append({it.value(), it.key()});
    std::sort(marks.begin(), marks.end());

    QMap<QDate, QStringList> byDay;
    for (const auto &[time, section] : marks)
        byDay[QDateTime::fromMSecsSinceEpoch(time, Qt::LocalTime).date()].append(section);
    return byDay;
}

int ReadingCalendar::currentRun(const QSet<QDate> &days, QDate today)
{
    // A missing mark today does not break the run; missing yesterday as well gives 0.
    QDate day = days.contains(today) ? today : today.addDays(-1);
    int run = 0;
    while (days.contains(day)) {
        ++run;
        day = day.addDays(-1);
    }
    return run;
}

int ReadingCalendar::longestRun(const QSet<QDate> &days)
{
    int longest = 0;
    // Counting only from first days avoids walking a run again: days 1, 2, 3 and 7 give 3.
    for (const QDate &day : days) {
        if (days.contains(day.addDays(-1)))
            continue; // not the start of a run
        int run = 1;
        while (days.contains(day.addDays(run)))
            ++run;
        longest = std::max(longest, run);
    }
    return longest;
}
