#!/usr/bin/env bash
# How quickly the calculator's window comes up, beside two yardsticks built
# here from tools/startup/: a bare Qt window (one QWidget, shown) and the
# calculator's 64 controls in Qt's default font with nothing else. The
# difference between the two yardsticks is what any window of text pays
# (fontconfig, the font database, text layout); the calculator's own cost is
# what it needs beyond the second.
#
# On a virtual X display of its own, without a window manager, each round
# starts the three programs in turn (so a busy machine slows all alike);
# tools/startup/map-probe starts each one and watches the root window for the
# MapNotify of its window. Per program it prints the medians of
#   map_ms  wall time from fork to the window being mapped,
#   cpu_ms  CPU time of all its threads at that moment (/proc/PID/task/*/schedstat),
#   rss_kib its peak resident size (VmHWM) 200 ms after the map,
# and the calculator's ratios to both yardsticks.
#
# --callgrind adds each program's instruction count until its main thread
# handles the MapNotify (valgrind's callgrind, dumping before
# QXcbWindow::handleMapNotifyEvent): repeatable to a few thousandths however
# busy the machine is, so the measure to compare changes by. --shot FILE
# keeps a picture of the calculator's window from the first round (the same
# build gives the same pixels). --program FILE measures that calculator
# instead of BUILD_DIR's, for instance an older build.
#
# Usage: tools/startup-compare.sh [--runs N] [--callgrind] [--shot FILE] [--program FILE] [BUILD_DIR]
#   defaults: 21 runs, build-ci. Needs xvfb, libxcb1-dev and qt6-base-dev;
#   imagemagick for --shot, valgrind for --callgrind.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=21
callgrind=0
shot=""
program=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --callgrind) callgrind=1; shift ;;
    --shot) shot=$(realpath -m "$2"); shift 2 ;;
    --program) program=$(realpath "$2"); shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
build=${1:-build-ci}
[[ -n "$program" ]] || { cmake --build "$build" --target fizika -j2 >/dev/null; program=$(realpath "$build/app/fizika"); }

out="$build/startup-compare"
mkdir -p "$out"
qt=$(pkg-config --cflags --libs Qt6Widgets)
# shellcheck disable=SC2086  # the flags are meant to split
{
  c++ -std=c++20 -O2 -o "$out/map-probe" tools/startup/map-probe.cpp -lxcb
  c++ -std=c++20 -O2 -fPIC -o "$out/minimal-window" tools/startup/minimal-window.cpp $qt
  c++ -std=c++20 -O2 -fPIC -Icommands -Isolver -o "$out/controls-window" tools/startup/controls-window.cpp $qt
}
names=(minimal controls fizika)
programs=("$out/minimal-window" "$out/controls-window" "$program")

source tools/xvfb.sh
runtime=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$runtime"' EXIT
# -noreset: between two programs no client is connected, and a server that
# resets then refuses the next one for a moment.
start_xvfb 1600x900x24 /dev/null -noreset
export DISPLAY=$xvfb_display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime

for i in 0 1 2; do : >"$out/${names[$i]}.txt"; done
for round in $(seq "$runs"); do
  for i in 0 1 2; do
    picture=-
    [[ $round -eq 1 && $i -eq 2 && -n "$shot" ]] && picture=$shot
    "$out/map-probe" 200 "$picture" "${programs[$i]}" >>"$out/${names[$i]}.txt"
  done
done

# Median of column $2 of file $1.
median() { sort -g -k"$2,$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

declare -A value
printf '%-9s %9s %9s %9s   medians of %d runs\n' program map_ms cpu_ms rss_kib "$runs"
for name in "${names[@]}"; do
  value[$name,map]=$(median "$out/$name.txt" 1)
  value[$name,cpu]=$(median "$out/$name.txt" 2)
  value[$name,rss]=$(median "$out/$name.txt" 4)
  printf '%-9s %9.1f %9.1f %9.0f\n' "$name" "${value[$name,map]}" "${value[$name,cpu]}" "${value[$name,rss]}"
done
for base in minimal controls; do
  awk -v b="$base" -v m1="${value[fizika,map]}" -v m0="${value[$base,map]}" \
    -v c1="${value[fizika,cpu]}" -v c0="${value[$base,cpu]}" -v r1="${value[fizika,rss]}" -v r0="${value[$base,rss]}" \
    'BEGIN {printf "fizika / %-8s map %.2fx  cpu %.2fx  rss %.2fx\n", b, m1/m0, c1/c0, r1/r0}'
done

if [[ $callgrind -eq 1 ]]; then
  declare -A count
  for i in 0 1 2; do
    name=${names[$i]}
    rm -f "$out/callgrind.$name".*
    valgrind --tool=callgrind --dump-before='QXcbWindow::handleMapNotifyEvent*' \
      --callgrind-out-file="$out/callgrind.$name.%p" "${programs[$i]}" >/dev/null 2>"$out/callgrind.$name.log" &
    valgrind_pid=$!
    dump=""
    for _ in $(seq 1200); do
      dump=$(compgen -G "$out/callgrind.$name.$valgrind_pid.1" || true)
      [[ -n "$dump" ]] && break
      sleep 0.1
    done
    sleep 0.5  # the dump is written in one go once it exists; let it finish
    kill "$valgrind_pid" 2>/dev/null || true
    wait "$valgrind_pid" 2>/dev/null || true
    [[ -n "$dump" ]] || { echo "callgrind: $name never mapped a window" >&2; exit 1; }
    count[$name]=$(awk '/^summary:/ {print $2}' "$dump")
  done
  printf '\ninstructions until the map is handled (callgrind)\n'
  for name in "${names[@]}"; do printf '%-9s %14d\n' "$name" "${count[$name]}"; done
  awk -v f="${count[fizika]}" -v m="${count[minimal]}" -v c="${count[controls]}" \
    'BEGIN {printf "fizika / minimal %.2fx  fizika / controls %.2fx\n", f/m, f/c}'
fi
