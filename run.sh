#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Arguments go to the program;
# without any, it replays the demo recording in a loop, so there is traffic to see at once.
set -euo pipefail
cd "$(dirname "$0")"
. tools/packages.sh
ensure_packages
build_aerotrace
program=build/aerotrace
if [ "$#" -eq 0 ]; then
    set -- --replay "$PWD/data/demo.rec" --loop
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
    echo "No display found: starting the program on a virtual X display (xvfb-run)."
    exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
