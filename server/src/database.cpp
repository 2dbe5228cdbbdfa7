/*
 * Runs SQL for many threads at once by giving each thread its own Qt connection, opened on first
 * use and listed in a thread-local record that closes it when the thread ends. exec() fetches that
 * connection and turns a driver error into a DatabaseError, whose retryable flag decides whether a
 * write transaction is run again. PostgreSQL statements with arguments stay prepared per
 * connection, while others are made anew for each call. open() has to come before normal use,
 * because it brings the schema and the stored device identities up to date.
 */
#include "database.h"

#include "device_ids_at_rest.h"
#include "migrations.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QStringList>
#include <QThread>

namespace {

// Qt keeps connection names in one process-wide registry, so the serial keeps two Database objects
// on the same thread apart.
QAtomicInteger<quint64> nextDatabaseSerial;

// Closes the thread's connections when the thread ends.
struct ThreadConnections
{
    // A name is listed only while its connection is registered with Qt, and names of several
    // Database objects can stand side by side.
    QStringList names;
    // PostgreSQL statements prepared on each connection, by their text: Qt prepares, runs
    // and deallocates a fresh one in three round trips, a kept one runs in one.
    QHash<QString, QHash<QString, QSqlQuery>> prepared;

    void forget(const QString &name)
    {
        // Kept queries go first, because Qt expects nothing to use a connection when it is
        // removed. For the same reason callers must have dropped their own handles and queries.
        prepared.remove(name);
        names.removeOne(name);
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }

    ~ThreadConnections()
    {
        prepared.clear();
        for (const QString &name : std::as_const(names)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};

thread_local ThreadConnections threadConnections;

// SQLite reports plain numbers such as 5 for a busy database, which match none of these codes, so
// only PostgreSQL errors count as retryable.
bool isRetryable(const QSqlError &error)
{
    // serialization_failure, deadlock_detected, unique_violation (two first logins at once)
    static const QStringList codes = {QStringLiteral("40001"), QStringLiteral("40P01"),
                                      QStringLiteral("23505")};
    return codes.contains(error.nativeErrorCode());
}

} // namespace

DatabaseError::DatabaseError(const QString &message, QString code, bool retryable)
    : std::runtime_error(message.toStdString()), m_code(std::move(code)), m_retryable(retryable)
{
}

Database::Database(DatabaseConfig config)
    : m_config(std::move(config)),
      m_prefix(QStringLiteral("solvane-%1-").arg(nextDatabaseSerial.fetchAndAddRelaxed(1)))
{
    if (!isPostgres())
        m_groupCommit = std::make_unique<GroupCommit>(*this);
}

Database::~Database()
{
    // Other threads' connections close when those threads end; this one's closes now.
    const QString name = connectionName();
    // The destroying thread may never have run a statement, and then there is nothing to close.
    if (threadConnections.names.contains(name))
        threadConnections.forget(name);
}

QString Database::connectionName() const
{
    return m_prefix + QString::number(quintptr(QThread::currentThreadId()));
}

void Database::recoverConnection()
{
    const QString name = connectionName();
    if (!threadConnections.names.contains(name))
        return;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    QSqlQuery probe(db);
    // Ends a transaction the failed request may have left open, since PostgreSQL refuses even
    // SELECT 1 inside an aborted one. The result is ignored because there may be no transaction.
    probe.exec(QStringLiteral("ROLLBACK"));
    if (db.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
        return;
    // The probe and the handle both refer to the connection, so they are emptied before it is
    // removed.
    probe = QSqlQuery();
    db = QSqlDatabase();
    threadConnections.forget(name);
}

void Database::open()
{
    connection();
    // The migrations come first because adopt() reads the devices table. Sharing one transaction
    // means that a key mismatch leaves the schema changes uncommitted too.
    write([this] {
        Migrations::apply(*this);
        DeviceIdsAtRest::adopt(*this, m_deviceKey);
    });
}

QSqlDatabase Database::connection()
{
    const QString name = connectionName();
    // Passing false returns the connection as it is, without trying to reopen one that has
    // dropped.
    if (threadConnections.names.contains(name))
        return QSqlDatabase::database(name, false);
    QSqlDatabase db = openConnection(name);
    // Listed only once open: a failed attempt throws before this, so the next call tries again
    // from the start.
    threadConnections.names << name;
    return db;
}

QSqlDatabase Database::openConnection(const QString &name)
{
    const bool postgres = isPostgres();
    QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (postgres) {
        db.setHostName(m_config.host);
        if (m_config.port > 0)
            db.setPort(m_config.port);
        db.setDatabaseName(m_config.name);
        db.setUserName(m_config.user);
        db.setPassword(m_config.password);
        db.setConnectOptions(m_config.options);
    } else {
        // SQLite creates a missing file but not a missing directory.
        QDir().mkpath(QFileInfo(m_config.sqlitePath).absolutePath());
        db.setDatabaseName(m_config.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        // The error is copied out before the handle is let go, and the name is freed so that a
        // later attempt can register it again.
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DatabaseError(QStringLiteral("cannot open %1: %2").arg(m_config.describe(), error.text()),
                            error.nativeErrorCode());
    }
    if (!postgres) {
        // WAL lets readers go on while one writer commits; NORMAL sync is durable in WAL mode
        // except for the last transactions before a power cut.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // SQLite applies this setting per connection, so it is repeated for each one opened.
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    return db;
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &args)
{
    if (isPostgres() && !args.isEmpty())
        return execPrepared(sql, args);
    QSqlQuery query(connection());
    bool ok;
    if (args.isEmpty()) {
        ok = query.exec(sql);
    } else {
        // If preparing fails, ok stays false and the query is not run, so the error reported is
        // the one from prepare.
        ok = query.prepare(sql);
        for (const QVariant &arg : args)
            query.addBindValue(arg);
        ok = ok && query.exec();
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        throw DatabaseError(error.text(), error.nativeErrorCode(), isRetryable(error));
    }
    return query;
}

QSqlQuery Database::execPrepared(const QString &sql, const QVariantList &args)
{
    const QString name = connectionName();
    QSqlDatabase db = connection();
    // The SQL text is the key, so values belong in args: text with values written into it would
    // add a new prepared statement for each value.
    QHash<QString, QSqlQuery> &kept = threadConnections.prepared[name];
    auto it = kept.find(sql);
    if (it == kept.end()) {
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            const QSqlError error = query.lastError();
            throw DatabaseError(error.text(), error.nativeErrorCode(), isRetryable(error));
        }
        it = kept.insert(sql, query);
    }
    QSqlQuery &query = *it;
    // Binding by position replaces the values left from the previous run of the kept statement.
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args.at(i));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        // The error is copied first because query lives inside the erased entry. The next call
        // with this text prepares it afresh.
        kept.erase(it);
        throw DatabaseError(error.text(), error.nativeErrorCode(), isRetryable(error));
    }
    // The copy shares the kept statement's rows: every caller reads them before this thread
    // runs the same text again.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return query;
    QT_WARNING_POP
}

QString Database::forUpdate() const
{
    // The leading space lets callers append the result directly to a SELECT.
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

void Database::begin()
{
    // IMMEDIATE takes SQLite's write lock up front, so two writers never deadlock upgrading.
    exec(isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::commit()
{
    // A failure here throws like any other statement, so writeOnThisThread() can roll back and
    // retry a conflict PostgreSQL reports only at commit.
    exec(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    // Bypasses exec() so that a failing ROLLBACK does not throw and replace the error being
    // handled.
    QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
}
