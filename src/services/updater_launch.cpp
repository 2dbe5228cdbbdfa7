#include "services/updater_launch.h"

namespace {

// Windows PowerShell 5.1 on .NET Framework 4.5, what every Windows 10 and 11 has:
// nothing newer (tests/services/tst_updater_script.cpp keeps it so). PowerShell
// reads the script whole before it runs, so the archive may replace it. Arguments:
// installation folder, archive, process id of the program to wait for, the
// archive's SHA-256 in lower case.
const QByteArray kWindowsScript = R"ps($ErrorActionPreference = 'Stop'
$release = $args[0]
$zip = $args[1]
$oldPid = [int]$args[2]
$digest = $args[3]
$staging = $release + '.staging'
$log = Join-Path $env:TEMP 'solvane-update.log'
function Write-Log($text) {
  $line = (Get-Date -Format 'yyyy-MM-dd HH:mm:ss') + ' ' + $text
  Add-Content -LiteralPath $log -Value $line -Encoding UTF8 -ErrorAction SilentlyContinue
}
function Wait-OldProgram {
  if ($oldPid -le 0) { return }
  if (Get-Process -Id $oldPid -ErrorAction SilentlyContinue) {
    Write-Log ('waiting for the program (process ' + $oldPid + ') to quit')
  }
  Wait-Process -Id $oldPid -Timeout 60 -ErrorAction SilentlyContinue
  if (Get-Process -Id $oldPid -ErrorAction SilentlyContinue) { throw 'the program did not quit within 60 seconds' }
}
function Expand-Staged {
  if (Test-Path -LiteralPath $staging) { Remove-Item -LiteralPath $staging -Recurse -Force }
  $root = [System.IO.Directory]::CreateDirectory($staging).FullName.TrimEnd('\') + '\'
  $archive = [System.IO.Compression.ZipFile]::OpenRead($zip)
  try {
    foreach ($entry in $archive.Entries) {
      $target = [System.IO.Path]::GetFullPath([System.IO.Path]::Combine($root, $entry.FullName))
      if (-not $target.StartsWith($root, [System.StringComparison]::OrdinalIgnoreCase)) {
        throw ('refused: the entry ' + $entry.FullName + ' would leave the installation folder')
      }
      if ($entry.Name -eq '') {
        [void][System.IO.Directory]::CreateDirectory($target)
      } else {
        [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($target))
        [System.IO.Compression.ZipFileExtensions]::ExtractToFile($entry, $target, $true)
      }
    }
  } finally {
    $archive.Dispose()
  }
  return $root
}
function Copy-Staged($root) {
  foreach ($item in Get-ChildItem -LiteralPath $root -Recurse -Force) {
    $target = Join-Path $release $item.FullName.Substring($root.Length)
    if ($item.PSIsContainer) {
      [void][System.IO.Directory]::CreateDirectory($target)
    } else {
      [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($target))
      [System.IO.File]::Copy($item.FullName, $target, $true)
    }
  }
}
Write-Log ('update of ' + $release + ' from ' + $zip)
try {
  Wait-OldProgram
  $actual = (Get-FileHash -LiteralPath $zip -Algorithm SHA256).Hash.ToLowerInvariant()
  if ($actual -ne $digest) { throw 'refused: the archive changed after the program checked it' }
  Add-Type -AssemblyName System.IO.Compression
  Add-Type -AssemblyName System.IO.Compression.FileSystem
  $root = Expand-Staged
  Copy-Staged $root
  Remove-Item -LiteralPath $zip -Force -ErrorAction SilentlyContinue
  Write-Log 'installed'
} catch {
  Write-Log ('not installed: ' + $_.Exception.Message)
}
Remove-Item -LiteralPath $staging -Recurse -Force -ErrorAction SilentlyContinue
try {
  Start-Process -FilePath "$release\solvane.exe" -WorkingDirectory $release
  Write-Log 'program started'
} catch {
  Write-Log ('cannot start the program: ' + $_.Exception.Message)
}
)ps";

// sh reads a script as it goes, and the archive may replace this very file: the
// braces make the shell parse everything before the first step runs. Same
// arguments as on Windows. The archive is copied beside the installation and
// checked there, so what is unpacked is what was checked.
const QByteArray kLinuxScript = R"sh(#!/bin/sh
{
  release=$1
  zip=$2
  old_pid=$3
  digest=$4
  staging="$release.staging"
  log="${TMPDIR:-/tmp}/solvane-update.log"
  note() { echo "$(date '+%Y-%m-%d %H:%M:%S') $*" >>"$log" 2>/dev/null; }
  await_old_program() {
    case $old_pid in ''|0|*[!0-9]*) return 0 ;; esac
    ! kill -0 "$old_pid" 2>/dev/null || note "waiting for the program (process $old_pid) to quit"
    tries=0
    while kill -0 "$old_pid" 2>/dev/null; do
      [ "$tries" -lt 300 ] || return 1
      tries=$((tries + 1))
      sleep 0.2
    done
  }
  entries_stay_inside() {
    printf '%s\n' "$1" | while IFS= read -r name; do
      case "/$name/" in //*|*/../*|*\\*) exit 1 ;; esac
    done
  }
  install_update() {
    await_old_program || { note "not installed: the program did not quit within 60 seconds"; return 1; }
    rm -rf "$staging" "$staging.zip" && mkdir "$staging" && cp "$zip" "$staging.zip" ||
      { note "not installed: cannot prepare $staging"; return 1; }
    actual=$(sha256sum <"$staging.zip" | cut -d' ' -f1)
    [ "$actual" = "$digest" ] || { note "not installed: the archive changed after the program checked it"; return 1; }
    names=$(unzip -Z1 "$staging.zip" 2>/dev/null) || { note "not installed: not a readable ZIP archive"; return 1; }
    entries_stay_inside "$names" ||
      { note "not installed: refused an entry that would leave the installation folder"; return 1; }
    unzip -o -qq "$staging.zip" -d "$staging" >/dev/null 2>&1 || { note "not installed: extraction failed"; return 1; }
    cp -R -P -p "$staging/." "$release/" || { note "not installed: copying into the installation failed"; return 1; }
  }
  note "update of $release from $zip"
  if install_update; then
    rm -f "$zip"
    note "installed"
  fi
  rm -rf "$staging" "$staging.zip"
  (cd "$release" && exec ./solvane) >/dev/null 2>&1 &
  note "program started"
  exit 0
}
)sh";

QString windowsPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

std::optional<UpdaterLaunch> UpdaterLaunch::forPlatform(const QString &platformName, const QString &installDir,
                                                        const QString &archivePath, qint64 processId,
                                                        const QString &sha256)
{
    const QString pid = QString::number(processId);
    if (platformName == QLatin1String("windows")) {
        const QString dir = windowsPath(installDir);
        const QString script = dir + QStringLiteral("\\updater.ps1");
        return UpdaterLaunch{script, kWindowsScript, QStringLiteral("powershell.exe"),
                             {QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
                              QStringLiteral("-File"), script, dir, windowsPath(archivePath), pid, sha256}};
    }
    if (platformName == QLatin1String("linux")) {
        const QString script = installDir + QStringLiteral("/updater.sh");
        return UpdaterLaunch{script, kLinuxScript, QStringLiteral("/bin/sh"),
                             {script, installDir, archivePath, pid, sha256}};
    }
    return std::nullopt;
}
