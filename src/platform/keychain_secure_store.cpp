/*
 * Stores secrets in the system keychain through QtKeychain jobs and turns to a file store when no
 * keychain answers. Lookups, writes and removals build a job, await it through one shared runner
 * and choose their next step from the outcome it returns. Only the outcome for a missing backend
 * sets the flag that sends later calls straight to the file; a timeout or other failure is
 * reported to the caller and the keychain is asked again next time. While the keychain works, a
 * copy of a key left in the file is moved over or deleted, so that the two places do not disagree.
 */
#include "platform/keychain_secure_store.h"

#include "platform/log_categories.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

KeychainSecureStore::KeychainSecureStore(QString serviceName, QString fallbackFilePath)
    : m_service(std::move(serviceName))
    , m_fallback(std::move(fallbackFilePath))
{
}

QCoro::Task<KeychainSecureStore::Outcome> KeychainSecureStore::run(QKeychain::Job *job,
                                                                   std::chrono::milliseconds limit)
{
    // The job frees itself once it has finished, also when the wait below has already given up on
    // it. Nobody else may delete it, and it may be touched after the await only through the guard.
    job->setAutoDelete(true);
    QPointer<QKeychain::Job> guard(job);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, limit);
    // An empty result means the limit passed first; a null guard means the job is already gone.
    // Both count as a failure, not as a missing backend, so a slow keychain does not move the run
    // to the file.
    if (!finished || !guard) {
        qCWarning(lcSecureStore) << "Secure store did not answer in time";
        co_return Outcome::Failed;
    }
    switch (guard->error()) {
    case QKeychain::NoError:
        co_return Outcome::Done;
    case QKeychain::EntryNotFound:
        co_return Outcome::Missing;
    // These three make the callers switch to the file for the rest of the run, while the errors
    // under default leave the keychain in use.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        co_return Outcome::NoBackend;
    default:
        qCWarning(lcSecureStore) << "Secure store failed:" << guard->errorString();
        co_return Outcome::Failed;
    }
}

void KeychainSecureStore::switchToFallback()
{
    if (m_useFallback)
        return;
    m_useFallback = true;
    qCWarning(lcSecureStore) << "No secret service available; secrets are kept in an owner-only file";
}

// A secret kept in the file while no keychain answered moves into the keychain,
// so that the device keeps its identity and login. Should the keychain refuse it,
// the file keeps it for the next try and the value still serves this read.
QCoro::Task<SecretLookup> KeychainSecureStore::adoptFromFallback(QString key)
{
    const SecretLookup kept = m_fallback.lookupNow(key);
    // Any status but Found is reported as Missing, since the keychain has just said that it has no
    // such entry.
    if (kept.status != SecretLookup::Status::Found)
        co_return SecretLookup{SecretLookup::Status::Missing, {}};
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(kept.value);
    // This wait has its own limit, so a lookup that adopts a secret can take longer than the limit
    // its caller gave.
    const Outcome moved = co_await run(job, kDefaultLimit);
    if (moved == Outcome::Done) {
        qCInfo(lcSecureStore).noquote() << "Moved" << key << "from the owner-only file into the keychain";
        forgetInFallback(key);
    }
    co_return kept;
}

void KeychainSecureStore::forgetInFallback(const QString &key)
{
    if (m_fallback.lookupNow(key).status == SecretLookup::Status::Found) {
        m_fallback.removeNow(key);
        m_fallback.removeFileIfEmpty();
    }
}

QCoro::Task<SecretLookup> KeychainSecureStore::doLookup(QString key, std::chrono::milliseconds limit)
{
    using Status = SecretLookup::Status;
    if (!m_useFallback) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(key);
        QPointer<QKeychain::ReadPasswordJob> guard(job);
        const Outcome outcome = co_await run(job, limit);
        // Should the job be gone despite Done, the checks below end in Failed, so no empty text is
        // passed off as a secret.
        if (outcome == Outcome::Done && guard) {
            forgetInFallback(key);
            co_return SecretLookup{Status::Found, guard->textData()};
        }
        if (outcome == Outcome::Missing)
            co_return co_await adoptFromFallback(key);
        if (outcome != Outcome::NoBackend)
            co_return SecretLookup{Status::Failed, {}};
        switchToFallback();
    }
    co_return m_fallback.lookupNow(key);
}

QCoro::Task<bool> KeychainSecureStore::doWrite(QString key, QString value)
{
    if (!m_useFallback) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(key);
        job->setTextData(value);
        const Outcome outcome = co_await run(job, kDefaultLimit);
        if (outcome == Outcome::Done)
            forgetInFallback(key);
        // Done and Failed both end here. After Failed the file is left alone, and only NoBackend
        // goes on to write the value there.
        if (outcome != Outcome::NoBackend)
            co_return outcome == Outcome::Done;
        switchToFallback();
    }
    co_return m_fallback.writeNow(key, value);
}

QCoro::Task<bool> KeychainSecureStore::doRemove(QString key)
{
    if (!m_useFallback) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(key);
        const Outcome outcome = co_await run(job, kDefaultLimit);
        // An entry that was not there counts as removed.
        const bool removed = outcome == Outcome::Done || outcome == Outcome::Missing;
        // A copy left in the file would come back at the next read.
        if (removed)
            forgetInFallback(key);
        if (outcome != Outcome::NoBackend)
            co_return removed;
        switchToFallback();
    }
    co_return m_fallback.removeNow(key);
}
