#!/usr/bin/env bash
# Builds the C++ unit tests in Debug with AddressSanitizer and UndefinedBehaviorSanitizer in
# ./build-sanitize and runs them headless: the handbook reader, the platform layer, the
# services and the companion server. `--pages` adds the page tests, which start the QML
# pages and take a few minutes more. The end-to-end walks and the release archive tests
# stay with scripts/test.sh: they drive the whole program from outside and would only
# repeat it, much slower.
# Usage: scripts/test-sanitizers.sh [--pages] [ctest options...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

parts=(tests/platform tests/reader tests/services server)
if [ "${1:-}" = "--pages" ]; then
    parts+=(tests/ui)
    shift
fi

# Any finding fails the program that made it, the icon drawn during the build included.
# Leaks inside the system libraries the tests load are listed, with why, in lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"

# SOLVANE_CMAKE_ARGS: more configure options (-DCMAKE_COMPILE_WARNING_AS_ERROR=ON treats a warning as an error).
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLVANE_SANITIZE=ON ${SOLVANE_CMAKE_ARGS:-} >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target "${parts[@]/%//all}"
export QT_QPA_PLATFORM=offscreen

pg_env=$(server/tests/start-postgres.sh)
eval "$pg_env"
trap 'server/tests/stop-postgres.sh "$SOLVANE_TEST_PG_DIR"' EXIT

# Every part runs, so one run shows every finding.
failed=0
for part in "${parts[@]}"; do
    ctest --test-dir "build-sanitize/$part" --output-on-failure -j"$(nproc)" "$@" || failed=1
done
exit $failed
