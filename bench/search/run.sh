#!/usr/bin/env bash
# Handbook search benchmark: index build and 1-, 2- and 4-character queries over the
# sample handbook (1) and one twenty times its size (20), beside a plain scan of the
# raw files. Usage: bench/search/run.sh BUILD_DIR (configured with -DSOLVANE_BUILD_BENCH=ON)
set -euo pipefail
build=$(cd "$1" && pwd)
cmake --build "$build" --target bench_search
"$build/bench/search/bench_search" --benchmark_min_time=0.5 --benchmark_counters_tabular=true
