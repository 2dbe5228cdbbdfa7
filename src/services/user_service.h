#pragma once

#include <QCoro/QCoroTask>

// The reader's own counters kept on this device.
class UserService
{
public:
    static constexpr auto kDevotionalDaysKey = "devotional_days";

    // One more completed devotional: the press count goes up and today joins the
    // completed days. False when that could not be stored.
    static QCoro::Task<bool> incrementDevotionalDays();
    // The distinct days on which the devotional was completed.
    static qsizetype completedDays();
};
