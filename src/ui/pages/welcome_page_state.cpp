#include "ui/pages/welcome_page_state.h"

#include <QtGlobal>

WelcomeScreenState::WelcomeScreenState(QObject *parent)
    : QObject(parent)
    , m_advancesByItself(qEnvironmentVariable(kStayVariable) != QLatin1String("1"))
{
}

void WelcomeScreenState::enter()
{
    if (m_entered)
        return;
    m_entered = true;
    emit entered();
}
