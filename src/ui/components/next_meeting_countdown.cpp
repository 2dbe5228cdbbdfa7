/*
 * Recomputes the time left from the clock on each tick and splits it into padded cells, signalling
 * only when they differ from those shown.
 */
#include "ui/components/next_meeting_countdown.h"

#include "platform/platform.h"

namespace {

constexpr int kMeetingDay = Qt::Friday;
const QTime kMeetingTime(19, 30);

} // namespace

NextMeetingCountdown::NextMeetingCountdown(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NextMeetingCountdown::refresh);
    m_timer.start();
    refresh();
}

void NextMeetingCountdown::refresh()
{
    const QStringList cells = cellsFor(msUntilNextMeeting(Platform::current().clock().now()));
    if (cells == m_cells)
        return;
    m_cells = cells;
    emit cellsChanged();
}

QDateTime NextMeetingCountdown::nextMeeting(const QDateTime &now)
{
    const QDate today = now.date();
    // Adding 7 keeps the remainder from going negative: Sunday gives (5 - 7 + 7) % 7 = 5 days,
    // Friday gives 0.
    const int daysToFriday = (kMeetingDay - today.dayOfWeek() + 7) % 7;
    // Setting date and time keeps now's zone, so the meeting stays at 19:30 on the wall.
    QDateTime meeting = now;
    meeting.setDate(today.addDays(daysToFriday));
    meeting.setTime(kMeetingTime);
    // On Friday at exactly 19:30 or later, the count moves to next week.
    if (meeting <= now)
        meeting.setDate(meeting.date().addDays(7));
    return meeting;
}

qint64 NextMeetingCountdown::msUntilNextMeeting(const QDateTime &now)
{
    return now.msecsTo(nextMeeting(now));
}

QStringList NextMeetingCountdown::cellsFor(qint64 remainingMs)
{
    const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
    // 93784 seconds give 01, 02, 03, 04: the remainders drop what the larger cells already hold.
    // Days have no upper bound.
    return {pad(seconds / 86400), pad(seconds / 3600 % 24), pad(seconds / 60 % 60), pad(seconds % 60)};
}

QString NextMeetingCountdown::pad(qint64 n)
{
    return n > 9 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}
