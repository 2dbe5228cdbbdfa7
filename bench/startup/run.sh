#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first frame shown, and peak
# memory, measured by the program itself (SOLVANE_STARTUP_REPORT) over several runs
# on a virtual display. Usage: bench/startup/run.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for i in $(seq "$runs"); do
    HOME=$scratch XDG_DATA_HOME=$scratch/data DBUS_SESSION_BUS_ADDRESS=disabled: \
    SOLVANE_STARTUP_REPORT=$scratch/report-$i.json SOLVANE_STARTUP_EXIT=1 \
        xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$build/solvane" >/dev/null 2>&1
done

python3 - "$scratch" "$runs" <<'PY'
import json, statistics, sys
folder, runs = sys.argv[1], int(sys.argv[2])
reports = [json.load(open(f"{folder}/report-{i}.json")) for i in range(1, runs + 1)]
frames = sorted(r["first_frame_ms"] for r in reports)
memory = sorted(r["peak_rss_kb"] for r in reports)
print(f"first frame: min {frames[0]:.0f} ms, median {statistics.median(frames):.0f} ms, max {frames[-1]:.0f} ms ({runs} runs)")
print(f"peak memory: min {memory[0]/1024:.1f} MiB, median {statistics.median(memory)/1024:.1f} MiB, max {memory[-1]/1024:.1f} MiB")
PY
