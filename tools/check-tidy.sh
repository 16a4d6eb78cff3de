#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the core's sources and the command
# line's; any finding fails. A file the build does not compile (the command
# line in a build without Qt) is left out: tidy would not know its flags.
#   tools/check-tidy.sh BUILD_DIR   (a build with compile_commands.json)
set -euo pipefail
build=${1:?a build folder with compile_commands.json}
cd "$(dirname "$0")/.."
sources=()
for source in solver/*.cpp commands/*.cpp problem/*.cpp cli/*.cpp; do
  if grep -qF "/$source\"" "$build/compile_commands.json"; then
    sources+=("$source")
  fi
done
findings=$(clang-tidy -p "$build" --quiet "${sources[@]}" 2>&1 | grep -E "(warning|error):" || true)
if [[ -n "$findings" ]]; then
  echo "$findings"
  exit 1
fi
