#!/usr/bin/env bash
# Makes the release archive from a finished build: the installation folder
# (program, handbook, desktop entry, icons) zipped with the folder's content at the
# archive's root, as the self-update unpacks it over an installation.
# Usage: scripts/package.sh BUILD_DIR [ARCHIVE.zip]
# Prints the archive's path, size and SHA-256, and how to publish it (signed with
# the key in SOLVANE_SIGN_KEY when that is set; see scripts/release.sh).
set -euo pipefail
build=$(cd "$1" && pwd)
source "$build/release-version.env"   # SOLVANE_VERSION_NAME, SOLVANE_VERSION_CODE
out=$(realpath -m "${2:-dist/solvane-$SOLVANE_VERSION_NAME-linux-$(uname -m).zip}")

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --component app --prefix "$stage/root" --strip >/dev/null
mkdir -p "$(dirname "$out")"
rm -f "$out"
(cd "$stage/root" && zip -q -r -X -y "$out" .)

echo "archive  $out"
echo "version  $SOLVANE_VERSION_NAME (code $SOLVANE_VERSION_CODE)"
echo "size     $(stat -c %s "$out") bytes"
echo "sha256   $(sha256sum "$out" | cut -d' ' -f1)"
signing=
[ -n "${SOLVANE_SIGN_KEY:-}" ] && signing=" --sign-key \"$SOLVANE_SIGN_KEY\""
echo "publish  solvane-server publish --platform linux --version-code $SOLVANE_VERSION_CODE" \
     "--version-name $SOLVANE_VERSION_NAME$signing \"$out\""
