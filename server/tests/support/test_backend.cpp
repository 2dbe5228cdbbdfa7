#include "test_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

// Each test program gets its own database, so that ctest may run them side by side.
DatabaseConfig postgresConfig()
{
    QString error;
    DatabaseConfig config = *DatabaseConfig::fromUrl(qEnvironmentVariable("SOLVANE_TEST_PG_URL"), QString(), &error);
    QString name = QCoreApplication::applicationName().toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    Database admin(config);
    if (!admin.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).next())
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    config.name = name;
    return config;
}

} // namespace

namespace TestBackend {

bool isPostgres()
{
    return qEnvironmentVariable("SOLVANE_TEST_BACKEND") == QLatin1String("postgres");
}

QString unavailableReason()
{
    if (isPostgres() && qEnvironmentVariableIsEmpty("SOLVANE_TEST_PG_URL"))
        return QStringLiteral("SOLVANE_TEST_PG_URL is not set (server/tests/start-postgres.sh starts a server)");
    return {};
}

std::unique_ptr<Database> freshDatabase(const QString &dataDir)
{
    DatabaseConfig config;
    if (isPostgres()) {
        // The first database of the run is built from nothing; later ones are emptied, which is quicker.
        static bool schemaBuilt = false;
        config = postgresConfig();
        Database cleaner(config);
        cleaner.exec(QStringLiteral("SET client_min_messages = warning"));
        if (schemaBuilt) {
            cleaner.exec(QStringLiteral("TRUNCATE accounts, devices, tokens, entries, releases RESTART IDENTITY CASCADE"));
        } else {
            cleaner.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
            cleaner.exec(QStringLiteral("CREATE SCHEMA public"));
            schemaBuilt = true;
        }
    } else {
        config.sqlitePath = QDir(dataDir).filePath(QStringLiteral("solvane.db"));
    }
    auto db = std::make_unique<Database>(config);
    db->open();
    return db;
}

} // namespace TestBackend
