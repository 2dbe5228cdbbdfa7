#pragma once

#include <QString>
#include <QtGlobal>

// The test process's resident memory, from /proc (Linux): for tests that show a
// hostile reply cannot make memory grow without bound.
namespace MemoryProbe {

// Starts a new peak from the current resident size.
void resetPeak();
// Highest resident size since the last reset, in bytes.
qint64 peakBytes();
// Current resident size, in bytes.
qint64 residentBytes();

} // namespace MemoryProbe

// How far resident memory rose above where it stood when the watch was made.
class MemoryWatch
{
public:
    static constexpr qint64 kMiB = 1024 * 1024;

    MemoryWatch();
    qint64 peakGrowthBytes() const;
    QString describe() const;   // "12 MiB more at the peak"

private:
    qint64 m_start;
};
