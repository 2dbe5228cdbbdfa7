#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

// What a read found: the text, a key that is not there, or no answer (the store
// failed, is locked, or the limit passed). No answer must never be taken for
// "absent": whoever then writes a fresh value would replace the real one.
struct SecretLookup
{
    enum class Status { Found, Missing, Failed };
    Status status = Status::Failed;
    QString value;

    std::optional<QString> found() const { return status == Status::Found ? std::optional(value) : std::nullopt; }
};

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
        co_return (co_await lookup(std::move(key), limit)).found();
    }
    // The same read, telling an absent key from a store that did not answer.
    QCoro::Task<SecretLookup> lookup(QString key, std::chrono::milliseconds limit = kDefaultLimit)
    {
        const SecretLookup found = co_await doLookup(std::move(key), limit);
        m_answering = found.status != SecretLookup::Status::Failed;
        co_return found;
    }
    // False after a read the store did not answer (locked, failed, too slow), until
    // one it answers: while so, nothing that needs the device identity can run.
    bool isAnswering() const { return m_answering; }
    QCoro::Task<bool> write(QString key, QString value) { return doWrite(std::move(key), std::move(value)); }
    QCoro::Task<bool> remove(QString key) { return doRemove(std::move(key)); }

protected:
    virtual QCoro::Task<SecretLookup> doLookup(QString key, std::chrono::milliseconds limit) = 0;
    virtual QCoro::Task<bool> doWrite(QString key, QString value) = 0;
    virtual QCoro::Task<bool> doRemove(QString key) = 0;

private:
    bool m_answering = true;
};
