/*
 * Keeps the chosen tab and starts two independent coroutines on construction, one of which may end
 * in an update offer.
 */
#include "ui/pages/main_page_state.h"

#include "services/startup_tasks.h"
#include "services/update_service.h"
#include "ui/dialogs/update_offer.h"

MainPageState::MainPageState(QObject *parent)
    : QObject(parent)
{
    checkForUpdate();
    syncIdentity();
}

void MainPageState::selectTab(int index)
{
    // Valid tabs are 0 to 2; another index, or the current one, changes nothing and emits nothing.
    if (index < 0 || index > 2 || index == m_tabIndex)
        return;
    m_tabIndex = index;
    emit tabIndexChanged();
}

QCoro::Task<> MainPageState::checkForUpdate()
{
    QPointer self(this);
    const UpdateInfo info = co_await UpdateService::checkForUpdate();
    if (self && info.available)
        emit updateAvailable(new UpdateOffer(info, this));
}

QCoro::Task<> MainPageState::syncIdentity()
{
    co_await StartupTasks::refreshLogin();
}
