#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
. tools/packages.sh
ensure_packages
build_aerotrace
program=build/aerotrace
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the program on a virtual X display (xvfb-run)."
    exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
