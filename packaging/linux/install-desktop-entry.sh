#!/bin/sh
# Adds Solvane from this folder to the desktop's application menu (for this user
# only): the menu entry points at the program here, the icons go to the user's
# icon theme. Run it again after moving the folder; "--remove" takes the entry away.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/solvane.desktop

if [ "${1:-}" = "--remove" ]; then
    rm -f "$entry"
    find "$data/icons/hicolor" -path '*/apps/solvane.png' -delete 2>/dev/null || true
    exit 0
fi

mkdir -p "$data/applications"
for icon in "$here"/share/icons/hicolor/*/apps/solvane.png; do
    [ -f "$icon" ] || continue
    size=$(basename "$(dirname "$(dirname "$icon")")")
    mkdir -p "$data/icons/hicolor/$size/apps"
    cp "$icon" "$data/icons/hicolor/$size/apps/solvane.png"
done
# Exec quotes the path: \ " ` $ take two backslashes there, % is doubled.
exec_path=$(printf '%s' "$here/solvane" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')
try_path=$(printf '%s' "$here/solvane" | sed -e 's/\\/\\\\/g')
{
    grep -v -e '^Exec=' -e '^TryExec=' "$here/share/applications/solvane.desktop"
    printf 'Exec="%s"\nTryExec=%s\n' "$exec_path" "$try_path"
} > "$entry.tmp"
mv "$entry.tmp" "$entry"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$data/applications" || true
echo "Solvane added to the application menu: $entry"
