#pragma once

#include <QDateTime>

// When the salon meets: every Friday at 19:30, local time.
namespace MeetingSchedule {

// The first Friday 19:30 strictly after `now`, in now's time zone. It is a
// wall-clock time: across a daylight-saving change it stays at 19:30.
QDateTime nextMeeting(const QDateTime &now);
qint64 msUntilNextMeeting(const QDateTime &now);
// The same from the platform's clock.
qint64 msUntilNextMeeting();

} // namespace MeetingSchedule
