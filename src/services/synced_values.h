#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// What each synced key may hold when a sync reply brings it: a bookmark its stored
// object, a reflection its day's text, an answer its section's text, a prayer itself
// or its removal marker, the text size a number in its range. A
// value that does not fit its key is never stored.
namespace SyncedValues {

// The reading text factor's range (the text size steps lie within it).
constexpr double kMinTextScale = 0.85;
constexpr double kMaxTextScale = 1.6;

// The value to store under `key` (a number for the text size becomes a real);
// nullopt, with the reason in `why`, when it does not fit the key. Synced keys
// this program does not read take any stored type.
std::optional<QVariant> accepted(const QString &key, const QVariant &value, QString *why);

} // namespace SyncedValues
