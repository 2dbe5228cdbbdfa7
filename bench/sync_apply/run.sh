#!/usr/bin/env bash
# A large pull applied while a window animates. Build with -DSOLVANE_BUILD_BENCH=ON
# -DCMAKE_BUILD_TYPE=Release. Usage: bench/sync_apply/run.sh BUILD_DIR
# The basic render loop draws on the GUI thread, so anything that holds that thread shows as a frame gap.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_DATA_HOME=$scratch/data DBUS_SESSION_BUS_ADDRESS=disabled: QSG_RENDER_LOOP=basic
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$build/bench/sync_apply/bench_sync_apply"
