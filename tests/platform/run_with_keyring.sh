#!/bin/sh
# Runs a test inside its own D-Bus session with a freshly unlocked keyring, so the
# real user's keyring is never touched. HOME already points into the build tree.
set -e
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- sh -c '
    echo -n solvane-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    SOLVANE_TEST_KEYRING=1 exec "$@"' keyring "$@"
