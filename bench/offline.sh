#!/usr/bin/env bash
# The offline paths as a user runs them, whole process with every decoded line printed:
# aerotrace-decode over a recording, and the big station replaying it at full speed without
# a window. The recording: about 1,000,000 frames of 200 simulated aircraft (identification,
# positions, velocities, all-call and surveillance replies). Prints, for the best of RUNS
# runs (default 3), the wall time, the user and system time and frames per second of wall
# time. The environment sets no time zone, as on most desktops.
#   bench/offline.sh [BUILD_DIR] [RUNS]          (default: build 3)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${2:-3}
bench_setup "${1:-}" aerotrace-sim aerotrace-decode aerotrace-big
unset TZ

bench_simulate --duration 500 --aircraft 200 --rate 2000 --seed 7 --start 1700000000 \
    >/dev/null 2>&1
frames=$(wc -l <"$recording")
echo "recording: $frames frames, $(du -h "$recording" | cut -f1)"

# Runs the command RUNS times, in a fresh home each time that holds the program's data files
# (map, address blocks, aircraft database) as the build folder does, so the station works
# as a user's does.
measure() {
    local name=$1
    shift
    local best="" bestTimes="" wall start end
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/home" && mkdir -p "$work/home"
        cp -r "$build/extra" "$build/ssb1" "$build/maps" "$work/home/"
        start=$(date +%s.%N)
        /usr/bin/time -o "$work/times" -f "%U %S" "$@" >"$work/out" 2>"$work/err"
        end=$(date +%s.%N)
        wall=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || (($(echo "$wall < $best" | bc -l))); then
            best=$wall
            bestTimes=$(tail -1 "$work/times")
        fi
    done
    printf '%-8s %7.3f s wall  (user sys: %s)  %6.2f M frames/s  %d decoded lines\n' \
        "$name" "$best" "$bestTimes" "$(echo "$frames / $best / 1000000" | bc -l)" \
        "$(wc -l <"$work/out")"
}

export QT_QPA_PLATFORM=offscreen
measure decode "$build/aerotrace-decode" --home "$work/home" "$recording"
measure replay "$build/aerotrace-big" --headless --home "$work/home" --replay "$recording" \
    --speed 0 --exit-at-end --print-decoded
