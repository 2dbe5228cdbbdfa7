#pragma once

#include "platform/secure_store.h"

// Secrets in a JSON file readable only by its owner: the fallback for systems
// without a secret service.
class FileSecureStore : public SecureStore
{
public:
    explicit FileSecureStore(QString filePath);

    std::optional<QString> readNow(const QString &key) const;
    bool writeNow(const QString &key, const QString &value);
    bool removeNow(const QString &key);

protected:
    QCoro::Task<std::optional<QString>> doRead(QString key, std::chrono::milliseconds limit) override;
    QCoro::Task<bool> doWrite(QString key, QString value) override;
    QCoro::Task<bool> doRemove(QString key) override;

private:
    QString m_filePath;
};
