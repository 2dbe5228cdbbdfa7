#!/bin/sh
# Renders as a reader sees it: a virtual X display with OpenGL, so shadows show.
# Usage: tools/screenshot/shoot.sh BUILD_DIR [solvane-screenshot options...]
build=$1; shift
exec xvfb-run -a -s "-screen 0 2600x2000x24" env QT_QPA_PLATFORM=xcb "$build/tools/screenshot/solvane-screenshot" "$@"
