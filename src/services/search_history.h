#pragma once

#include <QStringList>

// The reader's recent searches, newest first, kept on this device as a JSON array.
namespace SearchHistory {

inline constexpr int kLimit = 8;

// At most kLimit non-empty texts; none for anything unreadable.
QStringList recent();
// Puts `query` first (once), keeps kLimit, stores the list and returns it.
QStringList remember(QStringList recent, const QString &query);
void clear();

} // namespace SearchHistory
