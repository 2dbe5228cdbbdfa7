#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// The reader's own settings that are not about reading: the server address and
// the dark mode. The dark mode lives in the secure store, read once at start
// with a time limit (a locked keyring must not hold the window back).
class SettingsService
{
public:
    // The server origin; the built-in default while none was ever stored; empty
    // text means the reader chose to work offline.
    static QString serverAddress();
    // Stores `address` trimmed (empty: offline); false when it could not be stored.
    static bool setServerAddress(const QString &address);

    // The stored choice; nullopt when none was stored or the store did not answer in time.
    static QCoro::Task<std::optional<bool>> darkMode(std::chrono::milliseconds limit);
    static QCoro::Task<std::optional<bool>> darkMode();
    // One write per call; false when the store refused it.
    static QCoro::Task<bool> setDarkMode(bool dark);

    // The reading text factor as stored; a value synced from another device may come
    // as any number type. nullopt when none is stored or it is no number.
    static std::optional<double> textScale();
    // False when it could not be stored.
    static bool setTextScale(double factor);

    // Whether the secure store answered its last read: a locked keyring pauses
    // login and sync until it answers.
    static bool secretsAnswering();
};
