/*
 * Works out the default data directory and the worker count for PostgreSQL.
 */
#include "server_settings.h"

#include <QStandardPaths>

#include <algorithm>

QString ServerSettings::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/solvane-server");
}

int ServerSettings::workersForConnections(int available)
{
    constexpr int instances = 4;
    // 200 connections give 49 workers; 8 give 1, raised to 2.
    return std::clamp(available / instances - 1, 2, ServerSettings{}.threads);
}
