# shellcheck shell=bash
# A virtual X display for the tools that show the real window. Sourced:
#
#   source tools/xvfb.sh
#   trap stop_xvfb EXIT          # or call stop_xvfb from the tool's own trap
#   start_xvfb 1600x900x24 LOG [XVFB_OPTION...]
#
# start_xvfb takes the first display from :90 to :99 that no other server
# holds (by its lock or its socket), starts Xvfb there with the screen given
# and no TCP, its output to LOG (/dev/null to drop it), waits for its socket
# and sets xvfb_display (":90") and xvfb_pid. It fails, the server stopped,
# when no number is free or no socket appears within 5 s.

xvfb_display=""
xvfb_pid=""

start_xvfb() {
  local screen=$1 log=$2 n
  shift 2
  xvfb_display=""
  for n in $(seq 90 99); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { xvfb_display=:$n; break; }
  done
  if [[ -z "$xvfb_display" ]]; then
    echo "no free X display number from :90 to :99" >&2
    return 1
  fi
  Xvfb "$xvfb_display" -screen 0 "$screen" -nolisten tcp "$@" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -S /tmp/.X11-unix/X${xvfb_display#:} ]] && return 0
    sleep 0.1
  done
  echo "Xvfb did not open $xvfb_display within 5 s" >&2
  stop_xvfb
  return 1
}

stop_xvfb() {
  if [[ -n "$xvfb_pid" ]]; then
    # Waited for, so that its display number is free again on return.
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
