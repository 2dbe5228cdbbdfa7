#!/usr/bin/env bash
# Installs, builds and starts Solvane on its built-in sample handbook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/solvane "$@"
