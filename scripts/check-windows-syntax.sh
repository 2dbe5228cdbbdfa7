#!/usr/bin/env bash
# Checks, as far as a Linux machine can, that the program, the server and the tools
# compile for Windows: every C++ source under src/, server/ and tools/ goes through
# Debian's MinGW-w64 cross compiler (x86_64) with -fsyntax-only, over Debian's Qt
# headers and the files a Linux build generated (moc, QML type registrations), with
# the include paths and definitions of that build. Windows' own headers replace the
# Linux ones, so POSIX-only calls and headers, Windows macros that clash with names
# in the code and the like show up. What only MSVC rejects (a missing standard
# include that libstdc++ brings in by the way, its own language quirks) does not:
# that needs a real Windows build (docs/windows.md).
# Usage: scripts/check-windows-syntax.sh [BUILD_DIR] (default ./build, from scripts/build.sh)
# Prints each file's errors and a summary; exits 1 when any file has an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/packages/on-demand/windows-syntax.txt
build=$(realpath "${1:-build}")
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
    echo "check-windows-syntax.sh: no Ninja build in $build; run scripts/build.sh first" >&2
    exit 2
fi
# The generated headers must be there.
cmake --build "$build" -j"$(nproc)" >/dev/null

# Headers Debian keeps in /usr/include itself, which cannot go on the cross compiler's
# path whole (glibc's headers would take Windows' place).
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
ln -s /usr/include/{sodium.h,sodium,qt6keychain,httplib.h,zlib.h,zconf.h,brotli} "$shim/"
mkdir "$shim/openssl"
ln -s /usr/include/openssl/* /usr/include/x86_64-linux-gnu/openssl/* "$shim/openssl/" 2>/dev/null || true

ninja -C "$build" -t compdb > "$shim/compile_commands.json"

python3 - "$PWD" "$build" "$shim" "$(nproc)" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

source, build, shim, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
compiler = "x86_64-w64-mingw32-g++-posix"
# What Qt's CMake package adds for every Windows target.
windows_flags = ["-std=c++20", "-fsyntax-only", "-DUNICODE", "-D_UNICODE", "-DWIN32", "-DMINGW_HAS_SECURE_API=1"]


def windows_command(entry):
    """The Linux compile command's include paths and definitions, for the cross compiler."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, i = [], 0
    while i < len(words):
        word = words[i]
        if word in ("-I", "-isystem", "-D") and i + 1 < len(words):
            word, i = word + words[i + 1], i + 1
        if word.startswith("-isystem"):
            path = word[len("-isystem"):]
            if "/mkspecs/" not in path:   # Linux's qplatformdefs.h
                kept += ["-isystem", path]
        elif word.startswith(("-I", "-D")):
            kept.append(word)
        i += 1
    return [compiler] + windows_flags + kept + ["-isystem", shim, entry["file"]]


def ours(entry):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    parts = os.path.relpath(path, source).split(os.sep)
    return (path.endswith(".cpp") and not path.startswith(build + os.sep)
            and parts[0] in ("src", "server", "tools") and "tests" not in parts)


entries = [e for e in json.load(open(os.path.join(shim, "compile_commands.json"))) if ours(e)]
unique = {os.path.realpath(os.path.join(e["directory"], e["file"])): e for e in entries}


def check(item):
    path, entry = item
    run = subprocess.run(windows_command(entry), cwd=entry["directory"], capture_output=True, text=True)
    return os.path.relpath(path, source), run.returncode, run.stderr


failed = []
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for name, code, errors in pool.map(check, sorted(unique.items())):
        if code != 0:
            failed.append(name)
            print(f"== {name}\n{errors}", flush=True)
print(f"{len(unique) - len(failed)} passed, {len(failed)} failed: Windows (MinGW-w64) syntax check of src/, server/, tools/")
for name in failed:
    print(f"  {name}")
sys.exit(1 if failed else 0)
PY
