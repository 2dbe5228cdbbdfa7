/*
 * Turns a database URL into the settings a connection needs, and those settings back into a line
 * fit for logs. An empty URL or the sqlite: prefix is handled as plain text, and only the rest is
 * parsed as a real URL. A rejected URL gives nullopt with the reason in *error, so callers must
 * pass a valid pointer.
 */
#include "database_config.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace {

std::optional<DatabaseConfig> postgresFromUrl(const QUrl &url, QString *error)
{
    DatabaseConfig config;
    config.kind = DatabaseConfig::Kind::Postgres;
    config.host = url.host();
    // Without a port this stays -1, which openConnection() takes as the driver's default.
    config.port = url.port(-1);
    // Drops the leading slash: "/app" becomes "app".
    config.name = url.path().mid(1);
    config.user = url.userName();
    config.password = url.password();
    QStringList options;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // A host or port in the query overrides the one before the path, and other items become driver
    // options.
    for (const auto &[key, value] : items) {
        if (key == QLatin1String("host"))
            config.host = value; // a unix socket directory
        else if (key == QLatin1String("port"))
            config.port = value.toInt();
        else
            options << key + QLatin1Char('=') + value;
    }
    config.options = options.join(QLatin1Char(';'));
    if (config.name.isEmpty()) {
        *error = QStringLiteral("the PostgreSQL URL names no database");
        return std::nullopt;
    }
    return config;
}

} // namespace

std::optional<DatabaseConfig> DatabaseConfig::fromUrl(const QString &url, const QString &dataDir,
                                                      QString *error)
{
    if (url.isEmpty()) {
        DatabaseConfig config;
        config.sqlitePath = QDir(dataDir).filePath(QStringLiteral("solvane.db"));
        return config;
    }
    if (url.startsWith(QLatin1String("sqlite:"))) {
        QString path = url.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path.isEmpty()) {
            *error = QStringLiteral("the SQLite URL names no file");
            return std::nullopt;
        }
        DatabaseConfig config;
        config.sqlitePath = QDir(dataDir).absoluteFilePath(path);
        return config;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (parsed.isValid() && (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres")))
        return postgresFromUrl(parsed, error);
    *error = QStringLiteral("unsupported database URL (use sqlite:PATH or postgresql://…)");
    return std::nullopt;
}

QString DatabaseConfig::describe() const
{
    if (kind == Kind::Sqlite)
        return QStringLiteral("sqlite:") + sqlitePath;
    QString text = QStringLiteral("postgresql://");
    // A set password shows as ":***", so a log still tells whether one was given.
    if (!user.isEmpty())
        text += user + (password.isEmpty() ? QString() : QStringLiteral(":***")) + QLatin1Char('@');
    text += host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + name;
}
