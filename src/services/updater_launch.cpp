/*
 * Chooses the updater script, its interpreter and its arguments for the running platform, and
 * neither writes nor starts anything itself. Both scripts take the same steps: wait for the old
 * process, check the digest again, unpack into a staging folder, move the replaced files aside,
 * copy the new ones in, and start the program again even when the update was refused. Installed
 * files that the archive does not contain stay where they are. The outcome is written only to
 * solvane-update.log in the temporary folder. forPlatform passes the same four arguments to both
 * scripts, so their order must agree.
 */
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
function Get-RefusedReason($entry) {
  foreach ($part in $entry.FullName.Split([char[]]@('/', '\'))) {
    $stem = $part.Split('.')[0].TrimEnd(' ').ToUpperInvariant()
    if ($part -match '^[A-Za-z]:') { return 'it names a drive' }
    if ($stem -match '^(@RESERVED@)$') { return 'Windows reserves the name' }
  }
  # The Unix file type in the high half of the external attributes; 0xA000 is a link.
  $attributes = $entry.PSObject.Properties['ExternalAttributes']
  if ($attributes -and ((($attributes.Value -shr 16) -band 0xF000) -eq 0xA000)) { return 'it is a symbolic link' }
  return ''
}
function Expand-Staged {
  if (Test-Path -LiteralPath $staging) { Remove-Item -LiteralPath $staging -Recurse -Force }
  $root = [System.IO.Directory]::CreateDirectory($staging).FullName.TrimEnd('\') + '\'
  $archive = [System.IO.Compression.ZipFile]::OpenRead($zip)
  try {
    foreach ($entry in $archive.Entries) {
      $reason = Get-RefusedReason $entry
      if ($reason -ne '') { throw ('refused the entry ' + $entry.FullName + ' because ' + $reason) }
      $target = [System.IO.Path]::GetFullPath([System.IO.Path]::Combine($root, $entry.FullName))
      if (-not $target.StartsWith($root, [System.StringComparison]::OrdinalIgnoreCase)) {
        throw ('refused: the entry ' + $entry.FullName + ' would leave the installation folder')
      }
    }
    foreach ($entry in $archive.Entries) {
      $target = [System.IO.Path]::GetFullPath([System.IO.Path]::Combine($root, $entry.FullName))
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
# Moves every installed file the update replaces aside first, then copies the staged
# files in; on any failure (a locked file) puts the installation back as it was.
function Copy-Staged($root) {
  $previous = $release + '.previous'
  if (Test-Path -LiteralPath $previous) { Remove-Item -LiteralPath $previous -Recurse -Force }
  $files = @(Get-ChildItem -LiteralPath $root -Recurse -Force -File | ForEach-Object { $_.FullName.Substring($root.Length) })
  $moved = New-Object System.Collections.Generic.List[string]
  $added = New-Object System.Collections.Generic.List[string]
  try {
    foreach ($file in $files) {
      $target = Join-Path $release $file
      if (Test-Path -LiteralPath $target) {
        $aside = Join-Path $previous $file
        [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($aside))
        [System.IO.File]::Move($target, $aside)
        $moved.Add($file)
      }
    }
    foreach ($file in $files) {
      $target = Join-Path $release $file
      [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($target))
      [System.IO.File]::Copy((Join-Path $root $file), $target, $true)
      $added.Add($file)
    }
  } catch {
    $reason = $_.Exception.Message
    foreach ($file in $added) { Remove-Item -LiteralPath (Join-Path $release $file) -Force -ErrorAction SilentlyContinue }
    foreach ($file in $moved) {
      try { [System.IO.File]::Move((Join-Path $previous $file), (Join-Path $release $file)) }
      catch { Write-Log ('cannot put back ' + $file + ' (kept in ' + $previous + ')') }
    }
    throw ('cannot replace the installation (' + $reason + '); it was put back as it was')
  }
  Remove-Item -LiteralPath $previous -Recurse -Force -ErrorAction SilentlyContinue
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
// checked there, so what is unpacked is what was checked. Every entry name is
// checked before anything is unpacked, and the old files are moved aside before
// the new ones go in, so that any failure can put the installation back as it was.
const QByteArray kLinuxScript = R"sh(#!/bin/sh
{
  release=$1
  zip=$2
  old_pid=$3
  digest=$4
  staging="$release.staging"
  previous="$release.previous"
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
  # The first entry that must not be installed, with the reason, or nothing.
  refused_entry() {
    printf '%s\n' "$1" | awk -F/ '
      substr($0, 1, 1) == "/" || index($0, "\\") { print "it would leave the installation folder: " $0; exit }
      {
        for (i = 1; i <= NF; i++) {
          stem = toupper($i); sub(/\..*$/, "", stem); sub(/ +$/, "", stem)
          if ($i == "..") { print "it would leave the installation folder: " $0; exit }
          if ($i ~ /^[A-Za-z]:/) { print "it names a drive: " $0; exit }
          if (stem ~ /^(@RESERVED@)$/) { print "Windows reserves the name: " $0; exit }
        }
      }'
  }
  has_links() {
    unzip -Z "$1" 2>/dev/null | grep -q '^l'
  }
  # Moves every installed file the update replaces into $previous, then copies the
  # staged files in; on any failure puts the installation back as it was.
  replace_files() {
    IFS='
'
    set -f
    files=$(cd "$staging" && find . -type f | sort) || return 1
    rm -rf "$previous" && mkdir "$previous" || return 1
    moved=""
    added=""
    failed=""
    for file in $files; do
      [ -e "$release/$file" ] || [ -L "$release/$file" ] || continue
      mkdir -p "$previous/${file%/*}" && mv -f "$release/$file" "$previous/$file" 2>/dev/null || { failed=$file; break; }
      moved="$moved
$file"
    done
    if [ -z "$failed" ]; then
      for file in $files; do
        mkdir -p "$release/${file%/*}" && cp -P -p "$staging/$file" "$release/$file" 2>/dev/null || { failed=$file; break; }
        added="$added
$file"
      done
    fi
    if [ -n "$failed" ]; then
      for file in $added; do rm -f "$release/$file"; done
      kept=""
      for file in $moved; do
        mv -f "$previous/$file" "$release/$file" 2>/dev/null || { kept=yes; note "cannot put back $file (kept in $previous)"; }
      done
      [ -n "$kept" ] || rm -rf "$previous"
      note "not installed: cannot replace $failed; the installation was put back as it was"
      return 1
    fi
    rm -rf "$previous"
  }
  install_update() {
    await_old_program || { note "not installed: the program did not quit within 60 seconds"; return 1; }
    rm -rf "$staging" "$staging.zip" && mkdir "$staging" && cp "$zip" "$staging.zip" ||
      { note "not installed: cannot prepare $staging"; return 1; }
    actual=$(sha256sum <"$staging.zip" | cut -d' ' -f1)
    [ "$actual" = "$digest" ] || { note "not installed: the archive changed after the program checked it"; return 1; }
    names=$(unzip -Z1 "$staging.zip" 2>/dev/null) || { note "not installed: not a readable ZIP archive"; return 1; }
    refused=$(refused_entry "$names")
    [ -z "$refused" ] || { note "not installed: refused an entry because $refused"; return 1; }
    ! has_links "$staging.zip" || { note "not installed: refused a symbolic link in the archive"; return 1; }
    unzip -o -qq "$staging.zip" -d "$staging" >/dev/null 2>&1 || { note "not installed: extraction failed"; return 1; }
    [ -z "$(find "$staging" -type l)" ] || { note "not installed: refused a symbolic link in the archive"; return 1; }
    replace_files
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

// Puts the list of reserved names into the pattern of either script, so that both refuse the same
// ones. The placeholder stands between ^( and )$, so the list must be alternatives split by |, and
// in upper case, because awk matches case-sensitively against a stem made by toupper. A single
// quote or a slash in it would end the pattern early. For example, the entry "docs/con.txt" is
// split into "docs" and "con.txt"; the second part gives the stem CON, which a list holding CON
// refuses.
QByteArray withReservedNames(QByteArray script)
{
    // The parameter is a copy that shares its data with the constant. replace detaches it before
    // changing it, so the constant keeps its placeholder for the next call.
    return script.replace("@RESERVED@", UpdaterLaunch::reservedNames);
}

// Qt builds paths with '/', as in the archive path from downloadFile, while the Windows script
// joins and trims its paths with backslashes. "C:/Apps/Reader" becomes "C:\Apps\Reader", and a
// network path "//host/share" becomes "\\host\share". The change is made in a copy, so the
// caller's text stays as it was.
QString windowsPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

// The result is a plan that UpdateService::applyUpdate carries out: it writes scriptText to
// scriptPath, then starts the program with the arguments. installDir must not end in a separator,
// because the scripts append .staging and .previous to it: "/opt/app" gives "/opt/app.staging"
// beside the installation, but "/opt/app/" would give a folder inside it. The parent folder must
// therefore be writable as well. sha256 must be in lower case: the Linux script compares it as
// plain text with the output of sha256sum and would refuse an upper-case digest.
std::optional<UpdaterLaunch> UpdaterLaunch::forPlatform(const QString &platformName, const QString &installDir,
                                                        const QString &archivePath, qint64 processId,
                                                        const QString &sha256)
{
    // For an id of 0 or below, both scripts skip the wait. Otherwise they give the program 60
    // seconds to quit, on Linux as 300 tries 0.2 seconds apart, and install nothing if it is still
    // running then.
    const QString pid = QString::number(processId);
    if (platformName == QLatin1String("windows")) {
        const QString dir = windowsPath(installDir);
        // Built from the converted folder, so the path holds one kind of separator. The script
        // does not delete itself; the file stays until the next update writes it again.
        const QString script = dir + QStringLiteral("\\updater.ps1");
        // -File must be the last option, because PowerShell hands everything after the script's
        // path to the script: dir becomes $args[0], the archive $args[1], the process id $args[2]
        // and the digest $args[3]. Windows desktop editions refuse to run script files by default,
        // hence -ExecutionPolicy Bypass, which applies to this one process.
        return UpdaterLaunch{script, withReservedNames(kWindowsScript), QStringLiteral("powershell.exe"),
                             {QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
                              QStringLiteral("-File"), script, dir, windowsPath(archivePath), pid, sha256}};
    }
    if (platformName == QLatin1String("linux")) {
        // Linux paths go in unchanged, since a backslash is an ordinary character in a file name
        // there.
        const QString script = installDir + QStringLiteral("/updater.sh");
        // Started through /bin/sh, the script file needs no execute permission. The shell takes
        // its first argument as the file to read, so installDir arrives as $1, the archive as $2,
        // the process id as $3 and the digest as $4.
        return UpdaterLaunch{script, withReservedNames(kLinuxScript), QStringLiteral("/bin/sh"),
                             {script, installDir, archivePath, pid, sha256}};
    }
    // Names are compared exactly, so "Windows" with a capital letter ends here too. applyUpdate
    // then answers with its launch failure message before it has written any file.
    return std::nullopt;
}
