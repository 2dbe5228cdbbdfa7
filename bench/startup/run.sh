#!/usr/bin/env bash
# Start-up side by side with the floor (a plain Qt Quick Controls Material window with a
# tool bar and a tab bar, bench/startup/Floor.qml): first frame, peak memory and CPU
# time, started the same way on one virtual display. Build with -DSOLVANE_BUILD_BENCH=ON.
# Further programs (an older build's solvane) are measured in the same rounds, for a
# before/after in one run.
# Usage: bench/startup/run.sh BUILD_DIR [RUNS [OTHER_PROGRAM...]]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
shift $(($# < 2 ? $# : 2))
exec xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 "$(dirname "$0")/measure.py" \
    "$build/bench/startup/startup_floor" "$runs" "$@" "$build/solvane"
