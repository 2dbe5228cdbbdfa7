#include "ui/pages/splash_gate_state.h"

#include "services/startup_tasks.h"
#include "ui/synced_settings.h"

namespace {

QCoro::Task<> syncAndAnnounce()
{
    co_await StartupTasks::syncSequence();
    SyncedSettings::instance().announceApplied();
}

} // namespace

SplashGateState::SplashGateState(QObject *parent)
    : QObject(parent)
{
    // Fire and forget: nothing on screen waits for the sync.
    syncAndAnnounce();
}

void SplashGateState::enter()
{
    if (!m_showWelcome)
        return;
    m_showWelcome = false;
    emit showWelcomeChanged();
}
