#include "services/startup_tasks.h"

#include "services/access_service.h"

namespace StartupTasks {

QCoro::Task<> syncSequence()
{
    // The sync service is not part of the program yet.
    co_return;
}

QCoro::Task<> refreshLogin()
{
    co_await AccessService::refreshLogin();
}

} // namespace StartupTasks
