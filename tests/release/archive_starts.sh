#!/usr/bin/env bash
# The release archive unpacked into a fresh folder is a whole installation: the
# desktop entry is valid, and the program starts from there and reads the handbook
# from its own assets/ folder. Usage: archive_starts.sh ARCHIVE.zip
set -euo pipefail
archive=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

install="$work/Solvane install"
unzip -q "$archive" -d "$install"
for file in solvane solvane-content install-desktop-entry.sh assets/data/index.json assets/data/stage_01.json \
            assets/images/logo_walker.png share/applications/solvane.desktop \
            share/icons/hicolor/16x16/apps/solvane.png share/icons/hicolor/512x512/apps/solvane.png; do
    [ -e "$install/$file" ] || fail "the archive lacks $file"
done
[ -x "$install/solvane" ] || fail "the program is not executable"
[ -e "$install/bin" ] && fail "the archive holds the server"
desktop-file-validate "$install/share/applications/solvane.desktop"

# Registering the folder in the menu points the entry at this very program.
XDG_DATA_HOME="$work/data" sh "$install/install-desktop-entry.sh" >/dev/null
entry="$work/data/applications/solvane.desktop"
desktop-file-validate "$entry"
grep -qxF "Exec=\"$install/solvane\"" "$entry" || fail "menu entry: $(grep ^Exec "$entry")"
[ -f "$work/data/icons/hicolor/48x48/apps/solvane.png" ] || fail "icons not registered"

# Started from elsewhere, as a menu would; it enters by itself after the welcome scene.
cd "$work"
mkdir home
HOME="$work/home" XDG_DATA_HOME="$work/home/data" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES="solvane.assets.debug=true" "$install/solvane" 2>"$work/log" &
pid=$!
wanted="Read \"assets/data/index.json\" from \"$install/assets/data/index.json\""
for _ in $(seq 600); do
    grep -qF "$wanted" "$work/log" && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "the program ended early"; }
    sleep 0.1
done
grep -qF "$wanted" "$work/log" || { cat "$work/log" >&2; fail "the handbook was not read from the installation"; }
grep -F "Read \"assets/" "$work/log" | grep -vF "from \"$install/assets/" && fail "an asset came from elsewhere"
echo "release archive starts and reads its own handbook"
