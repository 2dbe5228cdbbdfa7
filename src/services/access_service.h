#pragma once

#include "services/reading_record.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

// The device identity, the server login and the reading record. Keeps nothing in
// memory: every operation reads the stores afresh. Never throws; failures become
// neutral values.
class AccessService
{
public:
    static constexpr std::chrono::milliseconds kLoginLimit{6000};
    // A login answer holds a token and little else.
    static constexpr qint64 kLoginReplyBytes = 4 * 1024;
    static constexpr std::chrono::milliseconds kReportLimit{30000};

    // The identity the server knows this device by: the override when one is set,
    // else the stored one, created on first use. Empty only when a new identity
    // could not be stored (so no login runs under a throwaway identity).
    static QCoro::Task<QString> getDeviceId();

    // SettingsService::serverAddress, for callers already in a coroutine.
    static QCoro::Task<QString> getApiBase();

    // A login token for `base`: the cached one unless `force`, else a fresh device
    // login. A failed login returns the previous token (or none) and never deletes it.
    static QCoro::Task<std::optional<QString>> ensureToken(QString base, bool force = false);

    // A forced login when a server is configured; the outcome is not needed.
    static QCoro::Task<> refreshLogin();

    // Stores the mark at once, then reports it to the server when one is
    // configured. Completes after that report attempt (up to the login and report
    // time limits when the server is silent). Returns whether the mark is in the
    // preferences file; when it could not be written (a full disk) it stays in
    // memory, the store tries again, and the report is still made.
    static QCoro::Task<bool> markRead(QString stageId, QString sectionId);

    // The stored reading record; empty when there is none or it cannot be read.
    static QCoro::Task<ReadingRecord> localSnapshot();

private:
    static bool markReadLocal(const QString &stageId, const QString &sectionId);
    static ReadingRecord readMap();
    static QCoro::Task<std::optional<QString>> logIn(QString base);
    static QCoro::Task<> reportRead(QString base, QString stageId, QString sectionId);
};
