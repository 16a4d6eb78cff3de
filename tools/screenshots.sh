#!/usr/bin/env bash
# Takes the documentation's pictures of the real windows on a virtual X
# display, in the window's stand-in font (fonts-dejavu-extra), into docs/:
# the steps with a comma and with a full stop, the help, the guide's worked
# example, the «Задача» window, and a result not found in a light and in a
# dark theme.
# Usage: tools/screenshots.sh [BUILD_DIR]   (default build-ci; needs xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-ci}
cmake --build "$build" --target fizika_screenshots -j2

source tools/xvfb.sh
trap stop_xvfb EXIT
start_xvfb 1600x900x24 /dev/null

DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$(mktemp -d) "$build/app/fizika_screenshots" docs
