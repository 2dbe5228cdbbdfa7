#!/usr/bin/env bash
# Welcome scene frame cost on this machine. Build with -DSOLVANE_BUILD_BENCH=ON
# -DCMAKE_BUILD_TYPE=Release. Usage: bench/welcome/run.sh BUILD_DIR
#  1. the scene offscreen, one frame per repetition: on OpenGL (llvmpipe under a
#     virtual display, as the program draws here) and on Qt Quick's software backend;
#  2. the painters alone;
#  3. the program itself in a window for 5 s: frames shown and CPU used.
set -euo pipefail
build=$(cd "$1" && pwd)
bench=$build/bench/welcome/bench_welcome
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_DATA_HOME=$scratch/data DBUS_SESSION_BUS_ADDRESS=disabled:
display() { xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"; }

display "$bench" --backend=opengl --benchmark_filter=scene
QT_QPA_PLATFORM=offscreen "$bench" --backend=software --benchmark_filter=scene
QT_QPA_PLATFORM=offscreen "$bench" --backend=none --benchmark_filter='paint|step|mesh'

# Qt logs every frame it renders; /proc gives the process's CPU ticks.
SOLVANE_WELCOME_STAY=1 QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" display bash -c '
    "$0" 2>"$1/frames.log" & pid=$!
    sleep 4
    before=$(grep -c "frame rendered" "$1/frames.log"); ticks=$(cut -d" " -f14,15 /proc/$pid/stat)
    sleep 5
    after=$(grep -c "frame rendered" "$1/frames.log"); ticks2=$(cut -d" " -f14,15 /proc/$pid/stat)
    kill $pid
    cpu=$(( $(echo $ticks2 | tr " " +) - $(echo $ticks | tr " " +) ))
    echo "live window 1100x760: $(( (after - before) / 5 )) frames/s, CPU $(( cpu * 100 / $(getconf CLK_TCK) / 5 ))% of one core"
' "$build/solvane" "$scratch"
