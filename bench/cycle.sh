#!/usr/bin/env bash
# Main cycles of the whole station in one process (bench_station_cycle): a thousand
# simulated aircraft, 40, 160 or 640 frames a cycle, back to back and with the live
# program's 16 ms pause between cycles.
#   bench/cycle.sh [BUILD_DIR]          (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_setup "${1:-}" aerotrace-sim bench_station_cycle
bench_simulate --duration 150 --aircraft 1000 --rate 10000 --seed 5 >/dev/null
AEROTRACE_BENCH_RECORDING="$recording" QT_QPA_PLATFORM=offscreen \
    "$build/bench/bench_station_cycle"
