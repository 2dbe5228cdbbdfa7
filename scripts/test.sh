#!/usr/bin/env bash
# Installs, builds and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen

# The companion server's tests also run against a throwaway local PostgreSQL.
pg_env=$(server/tests/start-postgres.sh)
eval "$pg_env"
trap 'server/tests/stop-postgres.sh "$SOLVANE_TEST_PG_DIR"' EXIT

ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
