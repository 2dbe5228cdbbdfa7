#include "ui/pages/splash_gate_state.h"

#include "services/startup_tasks.h"

SplashGateState::SplashGateState(QObject *parent)
    : QObject(parent)
{
    // Fire and forget: nothing on screen waits for the sync.
    StartupTasks::syncSequence();
}

void SplashGateState::enter()
{
    if (!m_showWelcome)
        return;
    m_showWelcome = false;
    emit showWelcomeChanged();
}
