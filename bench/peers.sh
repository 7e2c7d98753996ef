#!/usr/bin/env bash
# The station and dump1090-mutability side by side on the same generated feed: CPU at rest
# (headless, and with the main window on a virtual display when xvfb-run is there; on a silent
# network feed and on a silent decoder port), CPU per frame and resident memory under a paced
# load.
#   bench/peers.sh [BUILD_DIR]          (default: build)
# Environment: RATE (frames/s, 10000), DURATION (seconds of load, 40), AIRCRAFT (1000; 16000
# shows the memory of a crowded sky), IDLE (seconds at rest, 20), WINDOW (yes/no, yes).
# Needs the ports 30003 and 7777 free (the station's servers listen on their defaults).
set -euo pipefail
source "$(dirname "$0")/common.sh"
rate=${RATE:-10000}
duration=${DURATION:-40}
aircraft=${AIRCRAFT:-1000}
idle=${IDLE:-20}
window=${WINDOW:-yes}

# The big build: a thousand aircraft do not fit the small one's 256 slots.
bench_setup "${1:-}" aerotrace-big aerotrace-sim peers
bench_simulate --duration $((duration + 10)) --aircraft "$aircraft" --rate "$rate" --seed 5
bench_find_peer
run=()
if [ "$window" = yes ]; then
    if command -v xvfb-run >/dev/null; then
        run=(xvfb-run -a -s "-screen 0 1280x1024x24")
    else
        echo "xvfb-run is not installed: the window goes to Qt's offscreen platform." >&2
        export QT_QPA_PLATFORM=offscreen
    fi
fi
"${run[@]}" "$build/bench/peers" --aerotrace "$build/aerotrace-big" "${peer[@]}" \
    --recording "$recording" --rate "$rate" --seconds "$duration" \
    --idle-seconds "$idle" --window "$window"
