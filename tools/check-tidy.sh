#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the core's sources and the command
# line's; any finding fails.
#   tools/check-tidy.sh BUILD_DIR   (a build with compile_commands.json)
set -euo pipefail
build=${1:?a build folder with compile_commands.json}
cd "$(dirname "$0")/.."
findings=$(clang-tidy -p "$build" --quiet solver/*.cpp commands/*.cpp problem/*.cpp cli/*.cpp 2>&1 | grep -E "(warning|error):" || true)
if [[ -n "$findings" ]]; then
  echo "$findings"
  exit 1
fi
