#pragma once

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
