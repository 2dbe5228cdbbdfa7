#pragma once

#include "platform/secure_store.h"

// Secrets in a JSON file readable only by its owner: the fallback for systems
// without a secret service.
class FileSecureStore : public SecureStore
{
public:
    explicit FileSecureStore(QString filePath);

    SecretLookup lookupNow(const QString &key) const;
    bool writeNow(const QString &key, const QString &value);
    bool removeNow(const QString &key);
    // Deletes the file once it holds no secret any more.
    void removeFileIfEmpty();

protected:
    QCoro::Task<SecretLookup> doLookup(QString key, std::chrono::milliseconds limit) override;
    QCoro::Task<bool> doWrite(QString key, QString value) override;
    QCoro::Task<bool> doRemove(QString key) override;

private:
    QString m_filePath;
};
