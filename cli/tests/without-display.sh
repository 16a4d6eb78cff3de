#!/usr/bin/env bash
# The program's commands, help and version run with no display to connect
# to, and end with their statuses.
#   cli/tests/without-display.sh PROGRAM
set -uo pipefail
program=${1:?the fizika program}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect STATUS EXPECTED_OUTPUT COMMAND...: the status, and the standard
# output when EXPECTED_OUTPUT is not "-".
expect() {
  local status=$1 output=$2
  shift 2
  # Qt takes the decimal mark from here, whether or not the C library has
  # the locale.
  env LC_ALL=ru_RU.UTF-8 "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [[ $got -ne $status ]] || { [[ $output != - ]] && [[ $(cat "$work/out") != "$output" ]]; }; then
    echo "FAILED: $* ended with $got (expected $status)"
    cat "$work/out" "$work/err"
    failed=1
  fi
}

expect 0 - "$program" --help
expect 0 "физика $(sed -n 's/^project(fizika VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" "$program" --version
printf 'E = 6,9·10^-21 Дж\nНайти: T\n' >"$work/energy.txt"
expect 0 "1. T ≈ 333 К" "$program" solve --answers "$work/energy.txt"
expect 0 "1. T ≈ 333 К" sh -c '"$0" solve --answers < "$1"' "$program" "$work/energy.txt"
printf 'p = 200 Па\nΔV = 3 м³\nНайти: A\n' >"$work/notfound.txt"
expect 1 - "$program" solve "$work/energy.txt" "$work/notfound.txt"
expect 2 - "$program" solve "$work/missing.txt"
grep -qx "$work/missing.txt: не удаётся прочитать" "$work/err" || { echo "FAILED: $(cat "$work/err")"; failed=1; }
expect 2 - "$program" solved.txt

printf 'газ: {кислород, азот}\nm = 10…50 г, шаг 5\nНайти: {ν, N}\n' >"$work/template.txt"
expect 0 - "$program" variants "$work/template.txt" --seed 5
cp "$work/out" "$work/first"
expect 0 - "$program" variants "$work/template.txt" --seed 5
cmp -s "$work/first" "$work/out" || { echo "FAILED: the same seed drew another sheet"; failed=1; }
exit $failed
