/*
 * Test doubles for the secret store and the launcher, steered by public fields: the flags choose
 * the outcome, while the containers and the write counter show a test what was asked for.
 */
#include "fakes.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

QCoro::Task<SecretLookup> MemorySecureStore::doLookup(QString key, std::chrono::milliseconds limit)
{
    using Status = SecretLookup::Status;
    if (readDelayMs > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        // The wait never exceeds the limit: a delay of 500 ms under a limit of 200 ends after 200
        // and then reports Failed.
        timer.start(std::min<qint64>(readDelayMs, limit.count()));
        co_await timer;
        if (readDelayMs > limit.count())
            co_return SecretLookup{Status::Failed, {}};
    }
    if (failReads)
        co_return SecretLookup{Status::Failed, {}};
    if (!values.contains(key))
        co_return SecretLookup{Status::Missing, {}};
    co_return SecretLookup{Status::Found, values.value(key)};
}

QCoro::Task<bool> MemorySecureStore::doWrite(QString key, QString value)
{
    // Counted before the failure check, so refused writes count too.
    ++writeCount;
    if (failWrites)
        co_return false;
    values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::doRemove(QString key)
{
    if (failWrites)
        co_return false;
    values.remove(key);
    co_return true;
}

bool RecordingLauncher::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return succeed;
}

bool RecordingLauncher::startDetached(const QString &program, const QStringList &arguments,
                                      const QString &workingDirectory)
{
    started.append({program, arguments, workingDirectory});
    return succeed;
}
