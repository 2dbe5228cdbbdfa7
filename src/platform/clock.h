#pragma once

#include <QDateTime>

// The time of day as the program sees it; every date rule asks this, so tests can set it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Now, in local time.
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands at one moment, for tools that render a chosen day.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};
