#!/usr/bin/env bash
# Main cycles of the whole station with and without the map scene drawing: a thousand
# simulated aircraft at 10,000 frames/s replayed at their own pace (bench_scene's
# BM_LiveCycle).
#   bench/scene_cycle.sh [BUILD_DIR]          (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cmake --build "$build" -j2 --target aerotrace-sim bench_scene >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/aerotrace-sim" --out "$work/traffic.rec" --duration 130 --aircraft 1000 \
    --rate 10000 --seed 5 >/dev/null
AEROTRACE_BENCH_RECORDING="$work/traffic.rec" QT_QPA_PLATFORM=offscreen \
    "$build/bench/bench_scene" --benchmark_filter=LiveCycle
