"""Starts the floor and the program alternately, each in a fresh HOME with its own D-Bus
session and an unlocked keyring (as the end-to-end walk does), and prints one table.

First frame: each process's own report (SOLVANE_STARTUP_REPORT: process start to the
first frame swapped). Peak memory (VmHWM) and CPU time (user + system, all threads) are
read SAMPLE_AT seconds after the process started: the program's main screen has then
been shown for at least 2 s (its welcome scene enters by itself after 4.2 s).
One warm-up run of each comes first and is left out; the table shows medians.
Further programs (an older build, say) run in the same rounds, each with a column.
Usage: measure.py FLOOR RUNS PROGRAM [PROGRAM...] (inside an X display; see run.sh)
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# SOLVANE_BENCH_SAMPLE_AT moves the moment, to see whether a loaded machine held the main screen back.
SAMPLE_AT = float(os.environ.get("SOLVANE_BENCH_SAMPLE_AT", "7"))
TICKS = os.sysconf("SC_CLK_TCK")

# Runs inside the fresh session bus: unlocks a keyring, then starts the measured program
# as a new process, so that its start time leaves the keyring's start out.
LAUNCH = """
printf solvane-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
"$0" & echo $! > "$PID_FILE"
wait
"""


def process_age(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    with open("/proc/uptime") as f:
        uptime = float(f.read().split()[0])
    return uptime - int(fields[19]) / TICKS, (int(fields[11]) + int(fields[12])) / TICKS


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def wait_for(path, limit):
    deadline = time.monotonic() + limit
    while not (os.path.exists(path) and os.path.getsize(path) > 0):
        if time.monotonic() > deadline:
            raise RuntimeError(f"{path} did not appear within {limit} s")
        time.sleep(0.02)
    with open(path) as f:
        return f.read().strip()


def measure(binary):
    home = tempfile.mkdtemp(prefix="solvane-startup-")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    report, pid_file = os.path.join(home, "report.json"), os.path.join(home, "pid")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
    env.update({"HOME": home, "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb",
                "LANG": "C.UTF-8", "SOLVANE_STARTUP_REPORT": report, "PID_FILE": pid_file})
    session = subprocess.Popen(["dbus-run-session", "--", "sh", "-c", LAUNCH, binary], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        pid = int(wait_for(pid_file, 30))
        first_frame = json.loads(wait_for(report, 30))["first_frame_ms"]
        age, _ = process_age(pid)
        time.sleep(max(0.0, SAMPLE_AT - age))
        _, cpu = process_age(pid)
        return {"frame": first_frame, "rss": peak_rss_kb(pid) / 1024, "cpu": cpu}
    finally:
        os.killpg(session.pid, signal.SIGTERM)
        session.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    floor, runs, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    binaries = [floor] + programs
    names = ["Floor"] + [program_name(p, programs) for p in programs]
    samples = {binary: [] for binary in binaries}
    for run in range(runs + 1):
        for binary, name in zip(binaries, names):
            result = measure(binary)
            if run > 0:
                samples[binary].append(result)
            print(f"{'warm-up' if run == 0 else f'run {run}'} {name}: "
                  f"{result['frame']:.0f} ms, {result['rss']:.1f} MiB, {result['cpu']:.2f} s",
                  file=sys.stderr, flush=True)

    def median(binary, key):
        return statistics.median(s[key] for s in samples[binary])

    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    print(f"\n{runs} warm runs each, medians; load average at the end {load}\n")
    print("| Measure | " + " | ".join(names) + " | " + " | ".join(f"{n} ÷ floor" for n in names[1:]) + " |")
    print("|---|" + "---:|" * (2 * len(binaries) - 1))
    for key, label, unit, digits in (
            ("frame", "Process start → first frame", "ms", 0),
            ("rss", f"Peak memory at {SAMPLE_AT:.0f} s (main screen shown ≥ 2 s)", "MiB", 1),
            ("cpu", f"CPU time in the first {SAMPLE_AT:.0f} s", "s", 2)):
        f = median(floor, key)
        values = [median(b, key) for b in binaries]
        print(f"| {label} | " + " | ".join(f"{v:.{digits}f} {unit}" for v in values) + " | "
              + " | ".join(f"{v / f:.2f} ×" for v in values[1:]) + " |")


def program_name(path, programs):
    """The program's name, or its folder's where two share a name (two builds)."""
    name = os.path.basename(path)
    if sum(os.path.basename(p) == name for p in programs) > 1:
        name = os.path.basename(os.path.dirname(os.path.abspath(path))) + "/" + name
    return name


if __name__ == "__main__":
    main()
