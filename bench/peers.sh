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
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rate=${RATE:-10000}
duration=${DURATION:-40}
aircraft=${AIRCRAFT:-1000}
idle=${IDLE:-20}
window=${WINDOW:-yes}

# The big build: a thousand aircraft do not fit the small one's 256 slots.
cmake --build "$build" -j2 --target aerotrace-big aerotrace-sim peers >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/aerotrace-sim" --out "$work/traffic.rec" --duration $((duration + 10)) \
    --aircraft "$aircraft" --rate "$rate" --seed 5

peer=()
if command -v dump1090-mutability >/dev/null; then
    peer=(--dump1090 "$(command -v dump1090-mutability)")
else
    echo "dump1090-mutability is not installed: measuring the station alone." >&2
fi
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
    --recording "$work/traffic.rec" --rate "$rate" --seconds "$duration" \
    --idle-seconds "$idle" --window "$window"
