/*
 * Holds the selected tab, ignoring an index outside 0 to 2 or equal to the current one, and starts
 * two coroutines at construction without awaiting them.
 */
#include "ui/main_screen_state.h"

#include "services/startup_tasks.h"

MainScreenState::MainScreenState(QObject *parent)
    : QObject(parent)
{
    checkForUpdate();
    syncIdentity();
}

void MainScreenState::selectTab(int index)
{
    if (index < 0 || index > 2 || index == m_tabIndex)
        return;
    m_tabIndex = index;
    emit tabIndexChanged();
}

QCoro::Task<> MainScreenState::checkForUpdate()
{
    // The update service is not part of the program yet.
    co_return;
}

QCoro::Task<> MainScreenState::syncIdentity()
{
    co_await StartupTasks::refreshLogin();
}
