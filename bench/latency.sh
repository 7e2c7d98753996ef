#!/usr/bin/env bash
# Frame -> line latency and CPU per frame of the headless station at a paced 10,000 frames/s,
# with one client on each of its servers, beside dump1090-mutability on the same feed.
# Runs it twice: frames through the serial decoder port (a pseudo-terminal; both servers pass
# lines on) and through the RAW-data client (TCP).
#   bench/latency.sh [BUILD_DIR]        (default: build)
# Environment: RATE (frames/s, 10000), DURATION (measured seconds, 30), AIRCRAFT (1000),
# TICK_MS (the feed writes what is due every TICK_MS ms, 1), WINDOW (1: the station shows its
# main window, on a virtual X display when there is no display).
# Needs the ports 30003 and 7777 free (the station's servers listen on their defaults).
set -euo pipefail
source "$(dirname "$0")/common.sh"
rate=${RATE:-10000}
duration=${DURATION:-30}
aircraft=${AIRCRAFT:-1000}
tick=${TICK_MS:-1}
window=${WINDOW:-0}
if [ "$window" = 1 ] && [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a "$0" "$@"; fi

# The big build: a thousand aircraft do not fit the small one's 256 slots.
bench_setup "${1:-}" aerotrace-big aerotrace-sim latency
bench_simulate --duration $((duration + 10)) --aircraft "$aircraft" --rate "$rate" --seed 5
bench_find_peer

status=0
for feed in serial network; do
    "$build/bench/latency" --aerotrace "$build/aerotrace-big" "${peer[@]}" \
        --recording "$recording" --feed "$feed" --rate "$rate" \
        --seconds "$duration" --warmup 3 --tick-ms "$tick" --window "$window" || status=$?
    echo
done
exit "$status"
