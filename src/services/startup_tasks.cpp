#include "services/startup_tasks.h"

namespace StartupTasks {

QCoro::Task<> syncSequence()
{
    // The sync service is not part of the program yet.
    co_return;
}

QCoro::Task<> refreshLogin()
{
    // The device login is not part of the program yet.
    co_return;
}

} // namespace StartupTasks
