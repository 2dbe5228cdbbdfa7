#pragma once

#include "clock.h"

#include <QStringList>

#include <stdexcept>

class Database;

class LinkError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Joins the accounts of several devices of one reader into the oldest of them. Their synced
// entries merge by the sync rules, so no mark of any device is lost, and every device of the
// joined accounts (also those not named) then syncs the one record.
class AccountLinker
{
public:
    AccountLinker(Database &db, Clock clock);

    // The account that remains. Throws LinkError when an identity has never logged in.
    qint64 link(const QStringList &deviceIds);

private:
    QList<qint64> accountsOf(const QStringList &deviceIds);
    void join(qint64 target, const QList<qint64> &accounts);

    Database &m_db;
    Clock m_clock;
};
