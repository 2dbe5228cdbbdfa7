/*
 * Checks the stage, the streak and the verse line of the home page's summary, each with a table of
 * rows, then all three together. A function ending in _data fills the table, and Qt Test runs the
 * function of the same name once for each row. The tables hold times as plain local texts, so a
 * test sets the row's time zone first and only then turns the texts into moments.
 */
#include "scoped_time_zone.h"
#include "services/progress_summary.h"

#include <QTest>

// What the home page's banner says: the stage reached, the run of reading days
// and the line for the day, in the reader's time zone.
class TestProgressSummary : public QObject
{
    Q_OBJECT

private slots:
    void currentStage_data();
    void currentStage();
    void streak_data();
    void streak();
    void verseRow_data();
    void verseRow();
    void summaryCombinesRecordAndDay();
};

namespace {

// The text names no zone, so Qt reads it as local time and its moment depends on the zone in
// force. Call this after the test's ScopedTimeZone is built.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// The stage is the highest number found as stage_, digits and a full stop, so a 12 between two
// keys of stage 5 gives 12. A key lacking one of these parts counts for nothing, and with no
// usable key the result is 0.
void TestProgressSummary::currentStage_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("stage");
    QTest::newRow("no marks") << QStringList() << 0;
    QTest::newRow("stages 5 and 12") << QStringList{"stage_05.5.1", "stage_12.12.3", "stage_05.5.2"} << 12;
    QTest::newRow("fallback stage id without prefix") << QStringList{"03.3.1"} << 0;
    QTest::newRow("prefix inside the key") << QStringList{"x_stage_07.7.1"} << 7;
    QTest::newRow("no full stop after the number") << QStringList{"stage_09", "stage_10zhu"} << 0;
    QTest::newRow("stopover") << QStringList{"stage_03.驻足"} << 3;
    QTest::newRow("first match of a key counts") << QStringList{"stage_02.stage_20.1"} << 2;
    QTest::newRow("unreadably large number skipped") << QStringList{"stage_99999999999999.1", "stage_04.4.1"} << 4;
}

void TestProgressSummary::currentStage()
{
    QFETCH(QStringList, keys);
    QFETCH(int, stage);
    QCOMPARE(ProgressSummary::stageReached(keys), stage);
}

// The run counts local calendar days back from today, or from yesterday while today has no mark.
// On 4 March, marks on the 3rd and 2nd give 2, but a last mark on the 2nd gives 0.
void TestProgressSummary::streak_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<int>("streak");

    const QByteArray shanghai("Asia/Shanghai");
    QTest::newRow("no marks") << shanghai << "2026-03-04 10:00" << QStringList() << 0;
    QTest::newRow("today and yesterday") << shanghai << "2026-03-04 10:00"
                                         << QStringList{"2026-03-04 08:00", "2026-03-03 21:00"} << 2;
    QTest::newRow("yesterday and the day before, none today")
        << shanghai << "2026-03-04 10:00" << QStringList{"2026-03-03 08:00", "2026-03-02 08:00"} << 2;
    QTest::newRow("last mark two days ago") << shanghai << "2026-03-04 10:00"
                                            << QStringList{"2026-03-02 23:59"} << 0;
    QTest::newRow("several marks on one day count once")
        << shanghai << "2026-03-04 10:00"
        << QStringList{"2026-03-04 07:00", "2026-03-04 08:00", "2026-03-04 09:59"} << 1;
    QTest::newRow("a gap ends the run") << shanghai << "2026-03-04 10:00"
                                        << QStringList{"2026-03-04 08:00", "2026-03-02 08:00"} << 1;
    // 23:30 and 00:10 local are the same day in UTC: only local days tell them apart.
    QTest::newRow("local midnight between two marks")
        << shanghai << "2026-03-04 00:20" << QStringList{"2026-03-03 23:30", "2026-03-04 00:10"} << 2;
    QTest::newRow("new day, no mark yet") << shanghai << "2026-03-05 00:01"
                                          << QStringList{"2026-03-03 23:30", "2026-03-04 00:10"} << 2;
    // A 23-hour and a 25-hour day must each still count as one day.
    QTest::newRow("clocks go forward") << QByteArray("Europe/Berlin") << "2026-03-30 09:00"
                                       << QStringList{"2026-03-28 12:00", "2026-03-29 12:00", "2026-03-30 00:30"} << 3;
    // 1 November lasts 25 hours in New York. Berlin above is the opposite case: 24 hours back from
    // the midnight that begins 30 March is 23:00 on the 28th, which would skip the 29th.
    QTest::newRow("clocks go back") << QByteArray("America/New_York") << "2026-11-02 09:00"
                                    << QStringList{"2026-10-31 20:00", "2026-11-01 20:00", "2026-11-02 08:00"} << 3;
}

void TestProgressSummary::streak()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(QStringList, marks);
    QFETCH(int, streak);
    const ScopedTimeZone timeZone(zone);
    QList<qint64> times;
    for (const QString &mark : marks)
        times.append(local(mark).toMSecsSinceEpoch());
    QCOMPARE(ProgressSummary::streakOf(times, local(now)), streak);
}

// Rows go round in sevens from 1 January 2026, which is row 0: the 7th gives 6 and the 8th gives 0
// again.
void TestProgressSummary::verseRow_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("row");

    for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("Asia/Shanghai"), QByteArray("America/New_York")}) {
        // Puts the zone into the row's name and its first column, so the calls below add just the
        // time and the result. Without it the three rounds would repeat the same names.
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", zone.constData(), name) << zone; };
        row("1 January 2026") << "2026-01-01 00:00" << 0;
        row("8 January 2026") << "2026-01-08 00:00" << 0;
        row("7 January 2026, a minute to midnight") << "2026-01-07 23:59" << 6;
        row("2 January 2026") << "2026-01-02 00:00" << 1;
        // Before 1 January a part of a day is dropped towards that date: noon on the 31st is half
        // a day back and stays at 0, while midnight is a whole day back and gives 6.
        row("31 December 2025, noon") << "2025-12-31 12:00" << 0;
        row("31 December 2025, midnight") << "2025-12-31 00:00" << 6;
        row("30 December 2025, noon") << "2025-12-30 12:00" << 6;
    }
    // In summer time the first hour of a day is still that day, not the day before.
    QTest::newRow("Berlin, summer time after midnight") << QByteArray("Europe/Berlin") << "2026-03-30 00:30" << 4;
    // 1 July is 181 days after 1 January, and 181 = 25 * 7 + 6. In elapsed hours 00:30 summer time
    // is half an hour short of 181 days, which would give 5.
    QTest::newRow("Berlin, July after midnight") << QByteArray("Europe/Berlin") << "2026-07-01 00:30" << 6;
}

void TestProgressSummary::verseRow()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(int, row);
    const ScopedTimeZone timeZone(zone);
    QCOMPARE(ProgressSummary::verseRow(local(now)), row);
}

void TestProgressSummary::summaryCombinesRecordAndDay()
{
    const ScopedTimeZone timeZone("Asia/Shanghai");
    const QMap<QString, qint64> record{
        {"stage_05.5.1", local("2026-01-07 20:00").toMSecsSinceEpoch()},
        {"stage_12.12.2", local("2026-01-08 07:00").toMSecsSinceEpoch()},
        {"03.3.1", local("2026-01-06 22:00").toMSecsSinceEpoch()},
    };
    // The marks fall on 6, 7 and 8 January, and the 8th is seven days after the 1st, so the verse
    // is that of row 0.
    const ProgressSummary summary = ProgressSummary::of(record, local("2026-01-08 09:00"));
    QCOMPARE(summary.currentStage, 12);
    QCOMPARE(summary.streak, 3); // the key without a stage counts for the streak
    QCOMPARE(summary.verse, QStringLiteral("不是与别人赛跑，是与自己里面的呼召对齐。"));
}

QTEST_GUILESS_MAIN(TestProgressSummary)
#include "tst_progress_summary.moc"
