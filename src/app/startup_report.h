#pragma once

class QQmlApplicationEngine;

// When SOLVANE_STARTUP_REPORT names a file, writes the time from process start to
// the first frame shown and the peak memory there; with SOLVANE_STARTUP_EXIT=1 the
// program then quits. Used by the start-up benchmark.
namespace StartupReport {
void attachIfRequested(QQmlApplicationEngine &engine);
}
