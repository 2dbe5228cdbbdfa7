#include "test_platform.h"
#include "ui/components/next_meeting_countdown.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// The countdown cells, read from the platform clock every tick.
class TestNextMeetingCountdown : public QObject
{
    Q_OBJECT

private slots:
    void padsToTwoDigits_data();
    void padsToTwoDigits();
    void everyTickReadsTheClockAgain();
};

namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(int year, int month, int day, QTime time)
{
    return QDateTime(QDate(year, month, day), time, berlin);
}

} // namespace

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
    platform.clock().set(at(2026, 3, 4, QTime(10, 0)));
    NextMeetingCountdown countdown;
    QCOMPARE(countdown.cells(), QStringList({"02", "09", "30", "00"}));

    // However late the tick, it shows the time left now, not one second less.
    QSignalSpy changed(&countdown, &NextMeetingCountdown::cellsChanged);
    platform.clock().advance(61'000);
    QVERIFY(changed.wait(2500));
    QCOMPARE(countdown.cells(), QStringList({"02", "09", "28", "59"}));
}

QTEST_GUILESS_MAIN(TestNextMeetingCountdown)
#include "tst_next_meeting_countdown.moc"
