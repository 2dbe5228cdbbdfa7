#pragma once

#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/secure_store.h"

#include <QHash>
#include <QList>
#include <QTimeZone>

// Secrets in memory; can be told to fail or to answer late.
class MemorySecureStore : public SecureStore
{
public:
    QHash<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    int readDelayMs = 0;
    int writeCount = 0;

protected:
    QCoro::Task<SecretLookup> doLookup(QString key, std::chrono::milliseconds limit) override;
    QCoro::Task<bool> doWrite(QString key, QString value) override;
    QCoro::Task<bool> doRemove(QString key) override;
};

// A clock that stands still until told otherwise.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(10, 0)))
        : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advance(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

// Records what would have been handed to the operating system.
class RecordingLauncher : public Launcher
{
public:
    struct Process
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    QList<QUrl> openedUrls;
    QList<Process> started;
    bool succeed = true;

    bool openUrl(const QUrl &url) override;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override;
};
