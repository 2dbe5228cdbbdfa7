/*
 * Checks how reading marks are grouped into days, laid out as a grid of weeks and counted as
 * streaks. Marks are written as local times and grouped by local day, so the zone is set before
 * the record is built. The two run counts are also tested directly, on sets of days with a fixed
 * today.
 */
#include "scoped_time_zone.h"
#include "services/reading_calendar.h"

#include <QTest>

namespace {

qint64 at(const char *localTime)
{
    return QDateTime::fromString(QString::fromLatin1(localTime), Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

class TestReadingCalendar : public QObject
{
    Q_OBJECT

private slots:
    void daysAreTheReadersLocalDaysAcrossAClockChange();
    void gridIsWholeWeeksUpToToday();
    void streaks_data();
    void streaks();
};

void TestReadingCalendar::daysAreTheReadersLocalDaysAcrossAClockChange()
{
    // Summer time starts there at 02:00 on 29 March 2026: that day has 23 hours.
    ScopedTimeZone berlin("Europe/Berlin");
    const ReadingRecord record{
        {"stage_01.1.1", at("2026-03-28T23:30:00")}, // 22:30 UTC
        {"stage_01.1.2", at("2026-03-29T00:30:00")}, // still the 28th in UTC
        {"stage_01.1.3", at("2026-03-29T23:30:00")}, // 21:30 UTC, after the change
        {"stage_01.1.4", at("2026-03-30T00:15:00")}, // the 29th in UTC
    };
    const QMap<QDate, QStringList> expected{
        {QDate(2026, 3, 28), {"stage_01.1.1"}},
        {QDate(2026, 3, 29), {"stage_01.1.2", "stage_01.1.3"}},
        {QDate(2026, 3, 30), {"stage_01.1.4"}},
    };
    // Grouped by UTC the four marks would make two days of two, 28 and 29 March, and the streak
    // below would be 2 instead of 3.
    QCOMPARE(ReadingCalendar::byLocalDay(record), expected);

    const ReadingCalendar calendar = ReadingCalendar::of(record, QDate(2026, 3, 30));
    QCOMPARE(calendar.days.last(), (CalendarDay{QDate(2026, 3, 30), {"stage_01.1.4"}}));
    QCOMPARE(calendar.days.at(calendar.days.size() - 2), (CalendarDay{QDate(2026, 3, 29), {"stage_01.1.2", "stage_01.1.3"}}));
    QCOMPARE(calendar.currentStreak, 3);
}

void TestReadingCalendar::gridIsWholeWeeksUpToToday()
{
    // Wednesday 4 March 2026: eleven whole weeks before this one, from a Monday.
    const ReadingCalendar calendar = ReadingCalendar::of({}, QDate(2026, 3, 4));
    // The Monday of this week is 2 March, and 77 days before it is 15 December. With Monday to
    // Wednesday added the grid has 80 days; the rest of the week is not filled in.
    QCOMPARE(calendar.days.first().date, QDate(2025, 12, 15));
    QCOMPARE(calendar.days.first().date.dayOfWeek(), 1);
    QCOMPARE(calendar.days.last().date, QDate(2026, 3, 4));
    QCOMPARE(calendar.days.size(), 11 * 7 + 3);
    QCOMPARE(calendar.currentStreak, 0);
    QCOMPARE(calendar.longestStreak, 0);
}

void TestReadingCalendar::streaks_data()
{
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("longest");
    const QDate today(2026, 3, 4);
    QTest::newRow("none") << QList<QDate>{} << 0 << 0;
    QTest::newRow("today only") << QList<QDate>{today} << 1 << 1;
    QTest::newRow("up to yesterday still counts")
        << QList<QDate>{today.addDays(-2), today.addDays(-1)} << 2 << 2;
    QTest::newRow("a gap ends the run") << QList<QDate>{today.addDays(-3), today} << 1 << 1;
    // The four days from 30 December to 2 January make the longest run, while today stands alone
    // and gives a current run of 1.
    QTest::newRow("longest run in the past, across a year")
        << QList<QDate>{QDate(2025, 12, 30), QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 1, 2), today} << 1 << 4;
}

void TestReadingCalendar::streaks()
{
    QFETCH(QList<QDate>, days);
    QFETCH(int, current);
    QFETCH(int, longest);
    // A set keeps neither order nor repeats, so a run has to be found by looking for neighbouring
    // dates. The date passed below must stay equal to today in the data function.
    const QSet<QDate> set(days.begin(), days.end());
    QCOMPARE(ReadingCalendar::currentRun(set, QDate(2026, 3, 4)), current);
    QCOMPARE(ReadingCalendar::longestRun(set), longest);
}

QTEST_GUILESS_MAIN(TestReadingCalendar)
#include "tst_reading_calendar.moc"
