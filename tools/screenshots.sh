#!/usr/bin/env bash
# Takes the documentation's pictures of the real windows on a virtual X
# display, in the window's stand-in font (fonts-dejavu-extra), into docs/:
# the steps with a comma and with a full stop, the help, the guide's worked
# example, and a result not found in a light and in a dark theme.
# Usage: tools/screenshots.sh [BUILD_DIR]   (default build-ci; needs xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-ci}
cmake --build "$build" --target fizika_screenshots -j2

display=""
for n in $(seq 90 99); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { display=:$n; break; }
done
[[ -n "$display" ]] || { echo "no free X display number from :90 to :99" >&2; exit 1; }
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [[ -S /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$(mktemp -d) "$build/app/fizika_screenshots" docs
