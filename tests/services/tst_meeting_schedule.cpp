/*
 * Checks the time of the next weekly meeting and the milliseconds left until it. Each row gives a
 * moment in Berlin and the expected wait, and the test compares both schedule functions with it.
 * The zone is fixed, so the results don't depend on the machine's own.
 */
#include "services/meeting_schedule.h"

#include <QTest>
#include <QTimeZone>

// Friday 19:30 on the wall, whatever the clocks do.
class TestMeetingSchedule : public QObject
{
    Q_OBJECT

private slots:
    void waitsForFridayEvening_data();
    void waitsForFridayEvening();
};

namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(int year, int month, int day, QTime time)
{
    return QDateTime(QDate(year, month, day), time, berlin);
}

// Converts a readable span to milliseconds; wait(0, 0, 0, 1) is 1000. Days are widened first so
// that the product is computed in 64 bits.
qint64 wait(int days, int hours, int minutes, int seconds)
{
    return ((qint64(days) * 24 + hours) * 3600 + minutes * 60 + seconds) * 1000;
}

} // namespace

void TestMeetingSchedule::waitsForFridayEvening_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("waitMs");
    // 6 March 2026 is a Friday.
    QTest::newRow("Wednesday 10:00") << at(2026, 3, 4, QTime(10, 0)) << wait(2, 9, 30, 0);
    QTest::newRow("Friday 19:29:59") << at(2026, 3, 6, QTime(19, 29, 59)) << wait(0, 0, 0, 1);
    // A meeting starting right now no longer counts as the next one, so the wait is a full week
    // and not 0.
    QTest::newRow("Friday 19:30 sharp: next week") << at(2026, 3, 6, QTime(19, 30)) << wait(7, 0, 0, 0);
    QTest::newRow("Friday 20:00") << at(2026, 3, 6, QTime(20, 0)) << wait(6, 23, 30, 0);
    QTest::newRow("Saturday 08:00") << at(2026, 3, 7, QTime(8, 0)) << wait(6, 11, 30, 0);
    QTest::newRow("Sunday 08:00") << at(2026, 3, 8, QTime(8, 0)) << wait(5, 11, 30, 0);
    // Clocks go forward on 29 March and back on 25 October 2026: the meeting stays
    // at 19:30 on the wall, so the wait is an hour shorter or longer.
    QTest::newRow("Saturday before summer time") << at(2026, 3, 28, QTime(8, 0)) << wait(6, 10, 30, 0);
    QTest::newRow("Saturday before winter time") << at(2026, 10, 24, QTime(8, 0)) << wait(6, 12, 30, 0);
}

void TestMeetingSchedule::waitsForFridayEvening()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, waitMs);
    // Without time zone data the zone would be invalid and the rows meaningless.
    QVERIFY(berlin.isValid());
    const QDateTime meeting = MeetingSchedule::nextMeeting(now);
    QCOMPARE(meeting.date().dayOfWeek(), int(Qt::Friday));
    QCOMPARE(meeting.time(), QTime(19, 30));
    QCOMPARE(MeetingSchedule::msUntilNextMeeting(now), waitMs);
}

QTEST_GUILESS_MAIN(TestMeetingSchedule)
#include "tst_meeting_schedule.moc"
