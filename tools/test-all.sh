#!/usr/bin/env bash
# Builds and runs every test, one step after another, once the packages are
# in (bash tools/deps.sh --tests): the host's tests, the same with the
# software extended type, under sanitizers, the fuzz targets, the core on
# Windows, ARM64 and WebAssembly, then the web page in Chromium. Stops at the
# first step that fails and names it.
set -uo pipefail
cd "$(dirname "$0")/.."

step() {
  local started=$SECONDS status
  echo "== $*"
  "$@"
  status=$?
  if [[ $status -ne 0 ]]; then
    echo "FAILED: $* (status $status)" >&2
    exit "$status"
  fi
  echo "== passed in $((SECONDS - started)) s: $*"
}

step cmake --workflow --preset ci
step cmake --workflow --preset soft
step cmake --workflow --preset asan
step cmake --workflow --preset fuzz
step cmake --workflow --preset windows
step cmake --workflow --preset arm64
step cmake --workflow --preset wasm
# The page's two test tools, from npm (web/package-lock.json).
step npm ci --prefix web
step cmake --workflow --preset web-tests
echo "every step passed"
