# Makes the Windows release archive from a finished build (the windows-msvc preset):
# the installation folder (solvane.exe, solvane-content.exe, the handbook in assets\,
# the Visual C++ runtime, Qt and the other libraries beside the program) zipped with
# the folder's content at the archive's root, as the self-update unpacks it over an
# installation. The Windows twin of package.sh, for Windows PowerShell 5.1.
# Usage: powershell -ExecutionPolicy Bypass -File scripts\package.ps1 BUILD_DIR [ARCHIVE.zip]
# Prints the archive's path, size and SHA-256, and how to publish it (signed with the
# key in SOLVANE_SIGN_KEY when that is set).
param(
  [Parameter(Mandatory = $true)][string]$Build,
  [string]$Archive = '',
  [string]$Config = 'Release'
)
$ErrorActionPreference = 'Stop'
Set-StrictMode -Version 2.0

function Get-FullPath($path) {
  return $ExecutionContext.SessionState.Path.GetUnresolvedProviderPathFromPSPath($path)
}

function Invoke-Tool($program, $arguments) {
  # What a tool prints on stderr is not a failure in itself (Windows PowerShell may turn
  # it into one under 'Stop'); its exit code tells.
  $ErrorActionPreference = 'Continue'
  & $program @arguments
  if ($LASTEXITCODE -ne 0) { throw ($program + ' failed with exit code ' + $LASTEXITCODE) }
}

# SOLVANE_VERSION_NAME and SOLVANE_VERSION_CODE, as CMake wrote them for package.sh.
function Read-Version($buildDir) {
  $values = @{}
  foreach ($line in Get-Content -LiteralPath (Join-Path $buildDir 'release-version.env')) {
    $pair = $line.Split('=', 2)
    if ($pair.Count -eq 2) { $values[$pair[0]] = $pair[1] }
  }
  return $values
}

# windeployqt from the vcpkg tree the build used, else the one on PATH.
function Find-WinDeployQt($buildDir) {
  $local = Join-Path $buildDir 'vcpkg_installed\x64-windows\tools\Qt6\bin\windeployqt.exe'
  if (Test-Path -LiteralPath $local) { return $local }
  $found = Get-Command windeployqt.exe -ErrorAction SilentlyContinue
  if ($found) { return $found.Path }
  throw 'windeployqt.exe not found: build with the windows-msvc preset first, or put the Qt bin folder on PATH'
}

# The libraries vcpkg copied beside the built program (QCoro, QtKeychain, libsodium and
# what Qt itself needs); windeployqt adds Qt's plugins and QML modules afterwards.
function Copy-BuiltLibraries($buildDir, $config, $root) {
  $built = Join-Path $buildDir $config
  if (-not (Test-Path -LiteralPath (Join-Path $built 'solvane.exe'))) { $built = $buildDir }
  foreach ($library in Get-ChildItem -LiteralPath $built -Filter '*.dll' -File) {
    $target = Join-Path $root $library.Name
    if (-not (Test-Path -LiteralPath $target)) { Copy-Item -LiteralPath $library.FullName -Destination $target }
  }
}

function Assert-Complete($root) {
  foreach ($part in @('solvane.exe', 'solvane-content.exe', 'assets\data\index.json', 'Qt6Core.dll',
                      'platforms\qwindows.dll', 'qml\QtQuick\Controls')) {
    if (-not (Test-Path -LiteralPath (Join-Path $root $part))) { throw ('the installation folder lacks ' + $part) }
  }
}

# Entry names are built from the folder names, with forward slashes, which every unzip
# reads (not cut from full paths, which a short 8.3 temporary path would spoil).
function Add-Folder($zip, $folder, $prefix) {
  foreach ($item in Get-ChildItem -LiteralPath $folder -Force) {
    if ($item.PSIsContainer) {
      Add-Folder $zip $item.FullName ($prefix + $item.Name + '/')
    } else {
      [void][System.IO.Compression.ZipFileExtensions]::CreateEntryFromFile($zip, $item.FullName, $prefix + $item.Name,
        [System.IO.Compression.CompressionLevel]::Optimal)
    }
  }
}

# The folder's content at the archive's root.
function New-Archive($root, $zipPath) {
  Add-Type -AssemblyName System.IO.Compression
  Add-Type -AssemblyName System.IO.Compression.FileSystem
  [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($zipPath))
  if (Test-Path -LiteralPath $zipPath) { Remove-Item -LiteralPath $zipPath -Force }
  $zip = [System.IO.Compression.ZipFile]::Open($zipPath, [System.IO.Compression.ZipArchiveMode]::Create)
  try {
    Add-Folder $zip $root ''
  } finally {
    $zip.Dispose()
  }
}

$source = Split-Path -Parent $PSScriptRoot
$buildDir = (Resolve-Path -LiteralPath $Build).Path
$version = Read-Version $buildDir
$name = $version['SOLVANE_VERSION_NAME']
$code = $version['SOLVANE_VERSION_CODE']
if ($Archive -eq '') { $Archive = Join-Path $source ('dist\solvane-' + $name + '-windows-x86_64.zip') }
$zipPath = Get-FullPath $Archive

$stage = Join-Path ([System.IO.Path]::GetTempPath()) ('solvane-package-' + [guid]::NewGuid().ToString('N'))
$root = Join-Path $stage 'root'
try {
  Invoke-Tool 'cmake' @('--install', $buildDir, '--config', $Config, '--component', 'app', '--prefix', $root)
  Copy-BuiltLibraries $buildDir $Config $root
  Invoke-Tool (Find-WinDeployQt $buildDir) @('--release', '--no-translations', '--no-compiler-runtime',
    '--qmldir', (Join-Path $source 'src\qml'), (Join-Path $root 'solvane.exe'))
  Assert-Complete $root
  New-Archive $root $zipPath
} finally {
  if (Test-Path -LiteralPath $stage) { Remove-Item -LiteralPath $stage -Recurse -Force }
}

$digest = (Get-FileHash -LiteralPath $zipPath -Algorithm SHA256).Hash.ToLowerInvariant()
$signing = ''
if ($env:SOLVANE_SIGN_KEY) { $signing = ' --sign-key "' + $env:SOLVANE_SIGN_KEY + '"' }
Write-Output ('archive  ' + $zipPath)
Write-Output ('version  ' + $name + ' (code ' + $code + ')')
Write-Output ('size     ' + (Get-Item -LiteralPath $zipPath).Length + ' bytes')
Write-Output ('sha256   ' + $digest)
Write-Output ('publish  solvane-server publish --platform windows --version-code ' + $code +
  ' --version-name ' + $name + $signing + ' "' + $zipPath + '"')
