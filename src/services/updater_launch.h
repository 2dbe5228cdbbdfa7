#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// How the updater is written and started on one platform: a script beside the
// executable that waits for the program (process `processId`) to quit, checks the
// archive's digest again, extracts it into a staging folder beside the
// installation (refusing any entry that would leave it), copies that over the
// installation and only then removes the archive, and starts the program again.
// Whatever fails, the script still starts the program; it notes each step in
// solvane-update.log in the temporary folder.
struct UpdaterLaunch
{
    QString scriptPath;
    QByteArray scriptText;
    QString program;
    QStringList arguments;

    // None for a platform without an updater.
    static std::optional<UpdaterLaunch> forPlatform(const QString &platformName,
                                                    const QString &installDir,
                                                    const QString &archivePath, qint64 processId,
                                                    const QString &sha256);
};
