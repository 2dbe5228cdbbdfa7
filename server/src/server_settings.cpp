#include "server_settings.h"

#include <QStandardPaths>

QString ServerSettings::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/solvane-server");
}
