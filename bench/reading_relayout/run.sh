#!/usr/bin/env bash
# The longest section of the handbook, every card open, at 1280x800: how long the GUI
# thread works after the reader switches typeface or line spacing until the new layout is
# handed to the renderer. Build with -DSOLVANE_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release.
# Usage: bench/reading_relayout/run.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_DATA_HOME=$scratch/data DBUS_SESSION_BUS_ADDRESS=disabled:
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    "$build/bench/reading_relayout/bench_reading_relayout" "${2:-5}"
