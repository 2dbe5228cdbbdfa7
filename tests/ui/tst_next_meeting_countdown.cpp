/*
 * Checks the time left to the weekly meeting, first as pure arithmetic and then as a running
 * countdown. The table rows pass a fixed moment to nextMeeting() and msUntilNextMeeting(), and
 * cellsFor() splits the milliseconds into days, hours, minutes and seconds. The last test builds a
 * NextMeetingCountdown on the test platform's clock, moves that clock and waits for a tick. All
 * moments are in one fixed time zone, so the results do not depend on the machine's own.
 */
#include "test_platform.h"
#include "ui/components/next_meeting_countdown.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// The countdown to Friday 19:30, read from the platform clock.
class TestNextMeetingCountdown : public QObject
{
    Q_OBJECT

private slots:
    void countsDownToFridayEvening_data();
    void countsDownToFridayEvening();
    void padsToTwoDigits_data();
    void padsToTwoDigits();
    void everyTickReadsTheClockAgain();
};

namespace {

// The zone must be one with summer time, or the two clock-change rows would have nothing to show.
const QTimeZone berlin("Europe/Berlin");

QDateTime at(int year, int month, int day, QTime time)
{
    return QDateTime(QDate(year, month, day), time, berlin);
}

} // namespace

void TestNextMeetingCountdown::countsDownToFridayEvening_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("cells");
    // 6 March 2026 is a Friday.
    QTest::newRow("Wednesday 10:00") << at(2026, 3, 4, QTime(10, 0)) << QStringList{"02", "09", "30", "00"};
    // One second before the start the target is still today, which leaves 00 00 00 01.
    QTest::newRow("Friday 19:29:59") << at(2026, 3, 6, QTime(19, 29, 59)) << QStringList{"00", "00", "00", "01"};
    // The next meeting is strictly later than now: at 19:30:00 the count jumps to seven full days
    // instead of showing zeros.
    QTest::newRow("Friday 19:30 sharp: next week")
        << at(2026, 3, 6, QTime(19, 30)) << QStringList{"07", "00", "00", "00"};
    QTest::newRow("Friday 20:00") << at(2026, 3, 6, QTime(20, 0)) << QStringList{"06", "23", "30", "00"};
    QTest::newRow("Saturday 08:00") << at(2026, 3, 7, QTime(8, 0)) << QStringList{"06", "11", "30", "00"};
    QTest::newRow("Sunday 08:00") << at(2026, 3, 8, QTime(8, 0)) << QStringList{"05", "11", "30", "00"};
    // Clocks go forward on 29 March and back on 25 October 2026: the meeting stays
    // at 19:30 on the wall, so the wait is an hour shorter or longer.
    QTest::newRow("Saturday before summer time")
        << at(2026, 3, 28, QTime(8, 0)) << QStringList{"06", "10", "30", "00"};
    // On the wall it is 6 days 11:30 to Friday 30 October; the repeated hour makes it 6 days 12:30
    // of real waiting.
    QTest::newRow("Saturday before winter time")
        << at(2026, 10, 24, QTime(8, 0)) << QStringList{"06", "12", "30", "00"};
}

void TestNextMeetingCountdown::countsDownToFridayEvening()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, cells);
    // Without time zone data on the machine the zone is invalid, and this says so before the rows
    // fail with puzzling numbers.
    QVERIFY(berlin.isValid());
    const QDateTime meeting = NextMeetingCountdown::nextMeeting(now);
    QCOMPARE(meeting.date().dayOfWeek(), int(Qt::Friday));
    QCOMPARE(meeting.time(), QTime(19, 30));
    QCOMPARE(NextMeetingCountdown::cellsFor(NextMeetingCountdown::msUntilNextMeeting(now)), cells);
}

void TestNextMeetingCountdown::padsToTwoDigits_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00";
    QTest::newRow("7") << qint64(7) << "07";
    QTest::newRow("9") << qint64(9) << "09";
    QTest::newRow("10") << qint64(10) << "10";
    QTest::newRow("59") << qint64(59) << "59";
}

void TestNextMeetingCountdown::padsToTwoDigits()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(NextMeetingCountdown::pad(n), text);
}

void TestNextMeetingCountdown::everyTickReadsTheClockAgain()
{
    TestPlatform platform;
    // The clock is set before the countdown is built, because its first cells are checked without
    // waiting for a tick.
    platform.clock().set(at(2026, 3, 4, QTime(10, 0)));
    NextMeetingCountdown countdown;
    QCOMPARE(countdown.cells(), QStringList({"02", "09", "30", "00"}));

    // However late the tick, it shows the time left now, not one second less.
    QSignalSpy changed(&countdown, &NextMeetingCountdown::cellsChanged);
    // 61 seconds pass on the platform clock at once, while wait() runs in real time until a tick
    // comes. From 09:30:00 that leaves 09:28:59; a counter taking one second off per tick would
    // show 09:29:59.
    platform.clock().advance(61'000);
    QVERIFY(changed.wait(2500));
    QCOMPARE(countdown.cells(), QStringList({"02", "09", "28", "59"}));
}

// Nothing here draws, so a core application is enough; its event loop is still needed for the
// tick.
QTEST_GUILESS_MAIN(TestNextMeetingCountdown)
#include "tst_next_meeting_countdown.moc"
