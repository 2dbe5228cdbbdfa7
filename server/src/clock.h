#pragma once

#include <QDateTime>

#include <functional>

// Milliseconds since the Unix epoch. Stores take one so that tests can move time.
using Clock = std::function<qint64()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}
