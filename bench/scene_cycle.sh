#!/usr/bin/env bash
# Main cycles of the whole station with and without the map scene drawing: a thousand
# simulated aircraft at 10,000 frames/s replayed at their own pace (bench_scene's
# BM_LiveCycle).
#   bench/scene_cycle.sh [BUILD_DIR]          (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_setup "${1:-}" aerotrace-sim bench_scene
bench_simulate --duration 130 --aircraft 1000 --rate 10000 --seed 5 >/dev/null
AEROTRACE_BENCH_RECORDING="$recording" QT_QPA_PLATFORM=offscreen \
    "$build/bench/bench_scene" --benchmark_filter=LiveCycle
