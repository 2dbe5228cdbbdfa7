#pragma once

#include <QCoro/QCoroTask>

// What log-out and account deletion do on this device: every preference goes
// (reading record, server address, update and sync state, devotional counters,
// prayers) and the login token is removed. The device identity and the theme stay.
namespace LocalAccount {

// True when both the preferences and the token are gone.
QCoro::Task<bool> clear();

} // namespace LocalAccount
