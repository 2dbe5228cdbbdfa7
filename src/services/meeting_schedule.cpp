#include "services/meeting_schedule.h"

#include "platform/platform.h"

namespace {

constexpr int kMeetingDay = Qt::Friday;
const QTime kMeetingTime(19, 30);

} // namespace

namespace MeetingSchedule {

QDateTime nextMeeting(const QDateTime &now)
{
    const QDate today = now.date();
    const int daysToFriday = (kMeetingDay - today.dayOfWeek() + 7) % 7;
    // Setting date and time keeps now's zone, so the meeting stays at 19:30 on the wall.
    QDateTime meeting = now;
    meeting.setDate(today.addDays(daysToFriday));
    meeting.setTime(kMeetingTime);
    if (meeting <= now)
        meeting.setDate(meeting.date().addDays(7));
    return meeting;
}

qint64 msUntilNextMeeting(const QDateTime &now)
{
    return now.msecsTo(nextMeeting(now));
}

qint64 msUntilNextMeeting()
{
    return msUntilNextMeeting(Platform::current().clock().now());
}

} // namespace MeetingSchedule
