#include "services/updater_launch.h"

namespace {

// PowerShell's own ZIP support; the script is read whole before it runs.
const QByteArray kWindowsScript =
    "$ErrorActionPreference = 'Stop'\n"
    "Start-Sleep -Seconds 2\n"
    "$release = $args[0]\n"
    "$zip = $args[1]\n"
    "try {\n"
    "  Add-Type -AssemblyName System.IO.Compression.FileSystem\n"
    "  [System.IO.Compression.ZipFile]::ExtractToDirectory($zip, $release, $true)\n"
    "  Start-Process -FilePath \"$release\\solvane.exe\" -WorkingDirectory $release\n"
    "  Remove-Item $zip -Force -ErrorAction SilentlyContinue\n"
    "} catch {\n"
    "  Start-Process -FilePath \"$release\\solvane.exe\" -WorkingDirectory $release\n"
    "}\n";

// sh reads a script as it goes, and the archive may replace this very file: the
// braces make the shell parse everything before the first step runs.
const QByteArray kLinuxScript =
    "#!/bin/sh\n"
    "{\n"
    "  sleep 2\n"
    "  release=$1\n"
    "  zip=$2\n"
    "  if unzip -o -qq \"$zip\" -d \"$release\" >/dev/null 2>&1; then\n"
    "    (cd \"$release\" && exec ./solvane) >/dev/null 2>&1 &\n"
    "    rm -f \"$zip\"\n"
    "  else\n"
    "    (cd \"$release\" && exec ./solvane) >/dev/null 2>&1 &\n"
    "  fi\n"
    "  exit 0\n"
    "}\n";

QString windowsPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

std::optional<UpdaterLaunch> UpdaterLaunch::forPlatform(const QString &platformName,
                                                        const QString &installDir,
                                                        const QString &archivePath)
{
    if (platformName == QLatin1String("windows")) {
        const QString dir = windowsPath(installDir);
        const QString script = dir + QStringLiteral("\\updater.ps1");
        return UpdaterLaunch{script, kWindowsScript, QStringLiteral("powershell.exe"),
                             {QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
                              QStringLiteral("-File"), script, dir, windowsPath(archivePath)}};
    }
    if (platformName == QLatin1String("linux")) {
        const QString script = installDir + QStringLiteral("/updater.sh");
        return UpdaterLaunch{script, kLinuxScript, QStringLiteral("/bin/sh"),
                             {script, installDir, archivePath}};
    }
    return std::nullopt;
}
