#include "services/startup_tasks.h"

#include "services/access_service.h"
#include "services/log_categories.h"
#include "services/sync_service.h"

namespace StartupTasks {

QCoro::Task<> syncSequence()
{
    SyncService &sync = SyncService::instance();
    // The first start after a log-out syncs too: it logs in first.
    co_await sync.prepare();
    SyncOutcome outcome = co_await sync.fullMerge();
    // A merge that merely had no result still lets the sync run; one that failed does not.
    if (!outcome.failed())
        outcome = co_await sync.sync();
    if (outcome.failed())
        qCWarning(lcStartup).noquote() << "Sync did not complete:" << outcome.error;
}

QCoro::Task<> refreshLogin()
{
    co_await AccessService::refreshLogin();
}

} // namespace StartupTasks
