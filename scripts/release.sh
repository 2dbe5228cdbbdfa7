#!/usr/bin/env bash
# Builds Solvane for release in ./build-release and makes its release archive in
# ./dist (see scripts/package.sh), printing the archive's SHA-256 and size.
# Usage: scripts/release.sh [--sign-key FILE] [CMAKE_ARGS...]
# With --sign-key (a private key from `solvane-server keygen`, owner-only), the
# server tool is built too and signs the archive into ARCHIVE.sig, and the printed
# publish line signs with the key. A build meant for readers also trusts the key:
#   -DSOLVANE_UPDATE_PUBLIC_KEYS=$(cat solvane-release.pub)
set -euo pipefail
cd "$(dirname "$0")/.."
sign_key=
if [ "${1:-}" = "--sign-key" ]; then
    [ -n "${2:-}" ] || { echo "release.sh: --sign-key needs a file" >&2; exit 2; }
    sign_key=$(realpath "$2")
    shift 2
    [ -r "$sign_key" ] || { echo "release.sh: cannot read the signing key $sign_key" >&2; exit 1; }
    if [ -n "$(find "$sign_key" -perm /077)" ]; then
        echo "release.sh: the signing key $sign_key may be read by others; chmod 600 it" >&2
        exit 1
    fi
fi
bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSOLVANE_BUILD_TESTS=OFF -DSOLVANE_BUILD_SERVER="$([ -n "$sign_key" ] && echo ON || echo OFF)" "$@" >/dev/null
cmake --build build-release -j"$(nproc)"
SOLVANE_SIGN_KEY=$sign_key bash scripts/package.sh build-release | tee build-release/package.txt
if [ -n "$sign_key" ]; then
    archive=$(sed -n 's/^archive  //p' build-release/package.txt)
    build-release/server/src/solvane-server sign --sign-key "$sign_key" "$archive"
    echo "or, on the server without the key: solvane-server publish ... --signature \"$archive.sig\" \"$archive\""
fi
