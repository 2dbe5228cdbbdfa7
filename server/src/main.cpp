#include "server_commands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // Needed for Qt's SQL driver plugins; requests are served on the library's own threads.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("solvane-server"));
    return ServerCommands::run(QCoreApplication::arguments());
}
