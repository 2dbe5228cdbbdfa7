#pragma once

#include <QString>

#include <optional>

// Where the data lives: an SQLite file (the default) or a PostgreSQL server.
struct DatabaseConfig
{
    enum class Kind { Sqlite, Postgres };

    Kind kind = Kind::Sqlite;
    QString sqlitePath;
    QString host;
    int port = -1;
    QString name;
    QString user;
    QString password;
    QString options; // driver connect options, "key=value;key=value"

    // Accepts "sqlite:PATH", "sqlite:///PATH" and "postgresql://user:pw@host:port/db?sslmode=…";
    // an empty url means "solvane.db" inside dataDir.
    static std::optional<DatabaseConfig> fromUrl(const QString &url, const QString &dataDir,
                                                 QString *error);
    // For logs: never shows the password.
    QString describe() const;
};
