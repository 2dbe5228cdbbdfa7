#!/usr/bin/env bash
# Builds Solvane for release in ./build-release and makes its release archive in
# ./dist (see scripts/package.sh), printing the archive's SHA-256 and size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSOLVANE_BUILD_TESTS=OFF -DSOLVANE_BUILD_SERVER=OFF "$@" >/dev/null
cmake --build build-release -j"$(nproc)"
bash scripts/package.sh build-release
