#pragma once

#include <QCoro/QCoroTask>

// The reader's own counters kept on this device.
class UserService
{
public:
    // One more completed devotional; false when the new count could not be stored.
    static QCoro::Task<bool> incrementDevotionalDays();
};
