#pragma once

#include <QString>

// How the server runs. Each value comes from a command-line flag, else an environment
// variable (named beside it), else the default here.
struct ServerSettings
{
    QString listenAddress = QStringLiteral("127.0.0.1"); // SOLVANE_LISTEN
    int port = 8080;                                    // SOLVANE_PORT; 0 picks a free port
    QString dataDir;                                    // SOLVANE_DATA_DIR
    QString databaseUrl;                                // SOLVANE_DATABASE_URL; empty: SQLite in dataDir
    QString tlsCertFile;                                // SOLVANE_TLS_CERT (PEM)
    QString tlsKeyFile;                                 // SOLVANE_TLS_KEY (PEM)
    bool behindProxy = false;                           // SOLVANE_BEHIND_PROXY: trust X-Forwarded-For
    bool devLogin = false;                              // SOLVANE_DEV_LOGIN: answer /api/v1/auth/dev-login
    qint64 maxBodyBytes = 1 << 20;                      // SOLVANE_MAX_BODY_BYTES
    int threads = 64;                                   // SOLVANE_THREADS: request workers (SQLite's default)
    bool threadsGiven = false;                          // false: on PostgreSQL, a share of its connections
    int maxConnections = 1024;                          // SOLVANE_MAX_CONNECTIONS: open at once
    int maxConnectionsPerAddress = 32;                  // SOLVANE_MAX_CONNECTIONS_PER_ADDRESS; 0: none
    QString serverApiBase;                              // SOLVANE_SERVER_API_BASE: moves clients there

    static QString defaultDataDir();

    // Request workers for a PostgreSQL server that admits `available` connections
    // (max_connections less those kept for superusers): a quarter, so that several
    // instances share one database, each less the connection it keeps for start-up;
    // between 2 and the SQLite default.
    static int workersForConnections(int available);
    // When the database does not say.
    static constexpr int postgresFallbackWorkers = 16;
};
