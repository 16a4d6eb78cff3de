#!/usr/bin/env bash
# Times the sweeps and whole commands with the x87 type (preset ci) and with
# the software type (preset soft), the two builds' benchmarks run alternately
# in one go, and prints the medians and their ratios.
#
#   bash tools/compare-extended-speed.sh [rounds]   (default 5)
#
# Builds only the benchmark targets of both presets.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
filter='RunSweeps|WholeMassCommand|ParseNumberOn|FormatNumberOn'

for preset in ci soft; do
  [[ -f build-$preset/CMakeCache.txt ]] || cmake --preset "$preset" >/dev/null
  cmake --build "build-$preset" -j2 --target solver_bench commands_bench >/dev/null
done

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for ((round = 0; round < rounds; ++round)); do
  for preset in ci soft; do
    for bench in solver/bench/solver_bench commands/bench/commands_bench; do
      "build-$preset/$bench" --benchmark_filter="$filter" --benchmark_min_time=0.2 \
        --benchmark_format=json >"$results/$preset-$(basename "$bench")-$round.json" 2>/dev/null
    done
  done
done

python3 - "$results" <<'EOF'
import glob, json, statistics, sys
times = {}
for path in glob.glob(sys.argv[1] + "/*.json"):
    preset = path.rsplit("/", 1)[1].split("-", 1)[0]
    for b in json.load(open(path))["benchmarks"]:
        times.setdefault(b["name"], {}).setdefault(preset, []).append(b["cpu_time"])
print(f"{'benchmark':32} {'x87 (ns)':>10} {'software (ns)':>14} {'ratio':>6}")
for name in sorted(times):
    native = statistics.median(times[name]["ci"])
    soft = statistics.median(times[name]["soft"])
    print(f"{name:32} {native:10.1f} {soft:14.1f} {soft / native:6.2f}")
EOF
