#include "ui/components/next_meeting_countdown.h"

#include "services/meeting_schedule.h"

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
    const QStringList cells = cellsFor(MeetingSchedule::msUntilNextMeeting());
    if (cells == m_cells)
        return;
    m_cells = cells;
    emit cellsChanged();
}

QStringList NextMeetingCountdown::cellsFor(qint64 remainingMs)
{
    const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
    return {pad(seconds / 86400), pad(seconds / 3600 % 24), pad(seconds / 60 % 60), pad(seconds % 60)};
}

QString NextMeetingCountdown::pad(qint64 n)
{
    return n > 9 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}
