#pragma once

#include "database_config.h"
#include "device_key.h"
#include "group_commit.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const QString &message, QString code, bool retryable = false);

    QString code() const { return m_code; }
    // A conflict between concurrent writers: running the transaction again may succeed.
    bool retryable() const { return m_retryable; }

private:
    QString m_code;
    bool m_retryable;
};

// The server's database. Request threads run side by side and a Qt SQL connection
// belongs to the thread that opened it, so each thread gets its own connection.
class Database
{
public:
    explicit Database(DatabaseConfig config);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const DatabaseConfig &config() const { return m_config; }
    bool isPostgres() const { return m_config.kind == DatabaseConfig::Kind::Postgres; }

    // The key device identities are stored under; before open(). Without one a key for
    // this process only is used.
    void setDeviceKey(const DeviceKey &key) { m_deviceKey = key; }
    // How a device identity is kept and looked up in the database.
    QString deviceHash(const QString &deviceId) const { return m_deviceKey.hash(deviceId); }

    // Opens the calling thread's connection (once) and brings the schema up to date.
    void open();

    // Prepares, binds and runs one statement; throws DatabaseError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &args = {});

    // Runs work inside a write transaction, again when concurrent writers collided. On
    // SQLite, writes that arrive while another commits are committed together (GroupCommit).
    template <typename Work>
    auto write(Work &&work) -> decltype(work());

    // After a failed request: drops the calling thread's connection when it no longer
    // answers (a restarted PostgreSQL), so that the next request connects afresh.
    void recoverConnection();

    // " FOR UPDATE" on PostgreSQL; SQLite's write transaction already excludes other writers.
    QString forUpdate() const;

private:
    QSqlDatabase connection();
    QString connectionName() const;
    QSqlDatabase openConnection(const QString &name);
    QSqlQuery execPrepared(const QString &sql, const QVariantList &args);
    template <typename Work>
    auto writeOnThisThread(Work &&work) -> decltype(work());
    void begin();
    void commit();
    void rollback();

    DatabaseConfig m_config;
    QString m_prefix;
    DeviceKey m_deviceKey = DeviceKey::random();
    // SQLite only: PostgreSQL lets writers of different rows go on side by side.
    std::unique_ptr<GroupCommit> m_groupCommit;
};

template <typename Work>
auto Database::write(Work &&work) -> decltype(work())
{
    using Result = decltype(work());
    if (!m_groupCommit)
        return writeOnThisThread(std::forward<Work>(work));
    if constexpr (std::is_void_v<Result>) {
        m_groupCommit->run([&] { work(); });
    } else {
        std::optional<Result> result;
        m_groupCommit->run([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

template <typename Work>
auto Database::writeOnThisThread(Work &&work) -> decltype(work())
{
    constexpr int attempts = 4;
    for (int attempt = 1;; ++attempt) {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
                return;
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (const DatabaseError &error) {
            rollback();
            if (!error.retryable() || attempt == attempts)
                throw;
        } catch (...) {
            rollback();
            throw;
        }
    }
}
