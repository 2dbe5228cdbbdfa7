#!/bin/sh
# One path of the end-to-end walk on its own virtual display.
# Usage: run_walk.sh PATH_NAME, with SOLVANE_BIN, SOLVANE_SERVER_BIN and E2E_WORK set.
set -e
# The program's debug lines too: a failed step prints its log.
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-solvane.*.debug=true}"
exec xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 "$(dirname "$0")/walk.py" "$1"
