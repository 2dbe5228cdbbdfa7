/*
 * Latches the first enter() call before signalling it, and reads the auto-advance switch once, at
 * construction.
 */
#include "ui/pages/welcome_page_state.h"

#include <QtGlobal>

WelcomePageState::WelcomePageState(QObject *parent)
    : QObject(parent)
    , m_advancesByItself(qEnvironmentVariable(kStayVariable) != QLatin1String("1"))
{
}

void WelcomePageState::enter()
{
    if (m_entered)
        return;
    m_entered = true;
    emit entered();
}
