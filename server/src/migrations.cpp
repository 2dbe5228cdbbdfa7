/*
 * Brings a database up to the newest schema. apply() reads the highest recorded version, runs the
 * statements of each later step and records its number right after them, all in the caller's
 * transaction. A step's place in the list gives its version, so steps already applied somewhere
 * must keep their place, and new ones go at the end.
 */
#include "migrations.h"

#include "database.h"

#include <QStringList>

namespace {

// %ID% becomes the dialect's auto-numbered key column.
const QList<QStringList> steps = {
    {
        QStringLiteral("CREATE TABLE accounts (id %ID%, created_at BIGINT NOT NULL,"
                       " change_stamp BIGINT NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE devices (device_id TEXT PRIMARY KEY,"
                       " account_id BIGINT NOT NULL REFERENCES accounts(id),"
                       " created_at BIGINT NOT NULL, last_login_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX devices_account ON devices(account_id)"),
        QStringLiteral("CREATE TABLE tokens (token_hash TEXT PRIMARY KEY,"
                       " device_id TEXT NOT NULL REFERENCES devices(device_id),"
                       " expires_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX tokens_device ON tokens(device_id)"),
        QStringLiteral("CREATE TABLE entries (account_id BIGINT NOT NULL REFERENCES accounts(id),"
                       " key TEXT NOT NULL, value TEXT NOT NULL, updated_at BIGINT NOT NULL,"
                       " stamp BIGINT NOT NULL, PRIMARY KEY (account_id, key))"),
        QStringLiteral("CREATE INDEX entries_stamp ON entries(account_id, stamp)"),
        QStringLiteral("CREATE TABLE releases (id %ID%, platform TEXT NOT NULL,"
                       " version_code BIGINT NOT NULL, version_name TEXT NOT NULL,"
                       " notes TEXT NOT NULL, mandatory INTEGER NOT NULL,"
                       " size_bytes BIGINT NOT NULL, sha256 TEXT NOT NULL, file_name TEXT NOT NULL,"
                       " archive_path TEXT NOT NULL, published_at BIGINT NOT NULL,"
                       " UNIQUE (platform, version_code))"),
    },
    {
        QStringLiteral("ALTER TABLE releases ADD COLUMN signature TEXT NOT NULL DEFAULT ''"),
    },
};

int currentVersion(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    // MAX() over an empty table still returns one row, holding NULL, which toInt() turns into 0: a
    // new database starts with the first step.
    QSqlQuery query = db.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"));
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

namespace Migrations {

int latestVersion()
{
    return int(steps.size());
}

void apply(Database &db)
{
    // Several server processes may start at once against one PostgreSQL.
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7470013)"));
    // Both forms number the rows by themselves; SQLite treats INTEGER PRIMARY KEY as its rowid.
    const QString id = db.isPostgres() ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                       : QStringLiteral("INTEGER PRIMARY KEY");
    // The version counts finished steps and so is the index of the next one: at version 1,
    // steps.at(1) adds the signature column and 2 is recorded. It is read only once the lock is
    // held, or two processes could run the same step.
    for (int version = currentVersion(db); version < latestVersion(); ++version) {
        // Copied, because replace() changes the string in place.
        for (QString sql : steps.at(version))
            db.exec(sql.replace(QLatin1String("%ID%"), id));
        db.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {version + 1});
    }
}

} // namespace Migrations
