#pragma once

#include "platform/file_secure_store.h"

#include <QPointer>

namespace QKeychain {
class Job;
}

// Secrets in the system keychain (Credential Manager, Keychain, Secret Service).
// Where the system has no secret service at all, falls back for the rest of the
// run to an owner-only file, with one warning in the log. Once a keychain answers
// again, each secret left in that file moves into it as it is read (so the device
// keeps its identity), and the file goes when it is empty.
class KeychainSecureStore : public SecureStore
{
public:
    KeychainSecureStore(QString serviceName, QString fallbackFilePath);

protected:
    QCoro::Task<SecretLookup> doLookup(QString key, std::chrono::milliseconds limit) override;
    QCoro::Task<bool> doWrite(QString key, QString value) override;
    QCoro::Task<bool> doRemove(QString key) override;

private:
    enum class Outcome { Done, Missing, NoBackend, Failed };
    QCoro::Task<Outcome> run(QKeychain::Job *job, std::chrono::milliseconds limit);
    void switchToFallback();
    QCoro::Task<SecretLookup> adoptFromFallback(QString key);
    void forgetInFallback(const QString &key);

    QString m_service;
    FileSecureStore m_fallback;
    bool m_useFallback = false;
};
