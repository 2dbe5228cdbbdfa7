#pragma once

#include <QCoro/QCoroTask>

// The background work the shell starts and never waits for. Each is a seam that
// the service owning the work fills in.
namespace StartupTasks {

// Run by the start gate once: the sync service's init, full merge, then sync.
QCoro::Task<> syncSequence();

// Run by the main screen once: a forced refresh of the device login.
QCoro::Task<> refreshLogin();

} // namespace StartupTasks
