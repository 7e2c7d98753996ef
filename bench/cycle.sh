#!/usr/bin/env bash
# Main cycles of the whole station in one process (bench_station_cycle): a thousand
# simulated aircraft, 40, 160 or 640 frames a cycle, back to back and with the live
# program's 16 ms pause between cycles.
#   bench/cycle.sh [BUILD_DIR]          (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cmake --build "$build" -j2 --target aerotrace-sim bench_station_cycle >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/aerotrace-sim" --out "$work/traffic.rec" --duration 150 --aircraft 1000 \
    --rate 10000 --seed 5 >/dev/null
AEROTRACE_BENCH_RECORDING="$work/traffic.rec" QT_QPA_PLATFORM=offscreen \
    "$build/bench/bench_station_cycle"
