#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// How the updater is written and started on one platform: a script beside the
// executable that waits for the program (process `processId`) to quit, checks the
// archive's digest again, extracts it into a staging folder beside the
// installation (refusing any entry that would leave it, a link, a drive letter or a
// name Windows reserves, on every platform, before anything is unpacked), moves the
// files it replaces aside and copies the new ones over the installation (putting
// the old ones back on any failure), only then removes the archive, and starts the
// program again.
// Whatever fails, the script still starts the program; it notes each step in
// solvane-update.log in the temporary folder.
struct UpdaterLaunch
{
    QString scriptPath;
    QByteArray scriptText;
    QString program;
    QStringList arguments;

    // The device names Windows reserves whatever the extension ("aux.txt" too), as a
    // regular expression both scripts match each part of an entry name against.
    static constexpr const char *reservedNames = "CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]";

    // None for a platform without an updater.
    static std::optional<UpdaterLaunch> forPlatform(const QString &platformName,
                                                    const QString &installDir,
                                                    const QString &archivePath, qint64 processId,
                                                    const QString &sha256);
};
