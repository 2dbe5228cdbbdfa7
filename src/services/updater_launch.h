#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// How the updater is written and started on one platform: a script beside the
// executable that waits for the program to quit, extracts the archive over the
// installation, starts the program again and removes the archive. Whatever
// fails, the script still starts the program.
struct UpdaterLaunch
{
    QString scriptPath;
    QByteArray scriptText;
    QString program;
    QStringList arguments;

    // None for a platform without an updater.
    static std::optional<UpdaterLaunch> forPlatform(const QString &platformName,
                                                    const QString &installDir,
                                                    const QString &archivePath);
};
