#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

// Asynchronous store of secrets (texts) by key.
class SecureStore
{
public:
    // A locked keyring can wait for a password prompt forever; nothing may wait longer than this.
    static constexpr std::chrono::milliseconds kDefaultLimit{5000};

    virtual ~SecureStore() = default;

    // The stored text; none when the key is absent, the store failed or the limit passed.
    QCoro::Task<std::optional<QString>> read(QString key, std::chrono::milliseconds limit = kDefaultLimit)
    {
        return doRead(std::move(key), limit);
    }
    QCoro::Task<bool> write(QString key, QString value) { return doWrite(std::move(key), std::move(value)); }
    QCoro::Task<bool> remove(QString key) { return doRemove(std::move(key)); }

protected:
    virtual QCoro::Task<std::optional<QString>> doRead(QString key, std::chrono::milliseconds limit) = 0;
    virtual QCoro::Task<bool> doWrite(QString key, QString value) = 0;
    virtual QCoro::Task<bool> doRemove(QString key) = 0;
};
