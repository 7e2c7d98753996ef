#!/usr/bin/env bash
# The headless station under load: the simulator's traffic at 20,000 frames/s, 10 clients on
# each server, for 60 s; prints the frames lost, what each client got, the station's CPU and
# its memory over the run. Runs it twice: the simulator serving the station's RAW-data client
# (TCP), and the same traffic through the serial decoder port (a pseudo-terminal), where the
# RAW-data server passes every frame on.
#   bench/load.sh [BUILD_DIR]           (default: build)
# Environment: RATE (frames/s, 20000), DURATION (seconds, 60), AIRCRAFT (1000), CLIENTS (10),
# WARMUP (seconds of load before CPU and memory are measured, 0; the tracks of a thousand
# aircraft take some 90 s to reach their fixed length, and the RSS grows until they do).
# Needs the ports 30003 and 7777 free (the station's servers listen on their defaults).
set -euo pipefail
source "$(dirname "$0")/common.sh"
rate=${RATE:-20000}
duration=${DURATION:-60}
aircraft=${AIRCRAFT:-1000}
clients=${CLIENTS:-10}
warmup=${WARMUP:-0}

# The big build: a thousand aircraft do not fit the small one's 256 slots.
bench_setup "${1:-}" aerotrace-big aerotrace-sim load

status=0
"$build/bench/load" --aerotrace "$build/aerotrace-big" --sim "$build/aerotrace-sim" \
    --feed network --rate "$rate" --seconds "$duration" --aircraft "$aircraft" \
    --clients "$clients" --warmup "$warmup" || status=$?
echo
bench_simulate --duration $((duration + warmup + 10)) --aircraft "$aircraft" --rate "$rate" \
    --seed 5
"$build/bench/load" --aerotrace "$build/aerotrace-big" --recording "$recording" \
    --feed serial --rate "$rate" --seconds "$duration" --aircraft "$aircraft" \
    --clients "$clients" --warmup "$warmup" || status=$?
exit "$status"
