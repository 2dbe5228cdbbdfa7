#include "ui/pages/account_delete_page_state.h"

#include "services/local_account.h"

#include <QPointer>

AccountDeletePageState::AccountDeletePageState(QObject *parent)
    : QObject(parent)
{
}

void AccountDeletePageState::setConfirmed(bool confirmed)
{
    if (m_confirmed == confirmed)
        return;
    m_confirmed = confirmed;
    emit changed();
}

void AccountDeletePageState::doDelete()
{
    if (!canDelete())
        return;
    m_deleting = true;
    emit changed();
    runDelete();
}

QCoro::Task<> AccountDeletePageState::runDelete()
{
    QPointer self(this);
    const bool cleared = co_await LocalAccount::clear();
    // A failed clear leaves the button busy and says nothing; the reader can still go back.
    if (self && cleared)
        emit deleted();
}
