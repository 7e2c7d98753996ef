# The set-up the whole-process benchmark scripts share. Sourced by each of them:
#   source "$(dirname "$0")/common.sh"
#   bench_setup "${1:-}" TARGET...
# shellcheck shell=bash

# The build folder (the script's first argument, or build beside bench/) as $build, the given
# targets built in it, and an empty work folder as $work, removed when the script exits. The
# simulator's recording, when a script makes one, is $recording in the work folder.
bench_setup() {
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    build=$(cd "${1:-$here/../build}" && pwd)
    shift
    cmake --build "$build" -j2 --target "$@" >/dev/null
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    recording=$work/traffic.rec
}

# Simulated traffic written to $recording; the arguments are the simulator's options.
bench_simulate() {
    "$build/aerotrace-sim" --out "$recording" "$@"
}

# The options that put dump1090-mutability beside the station ($peer), empty when it is not
# installed: the station is then measured alone.
# shellcheck disable=SC2034  # $peer is for the script that sources this file
bench_find_peer() {
    peer=()
    if command -v dump1090-mutability >/dev/null; then
        peer=(--dump1090 "$(command -v dump1090-mutability)")
    else
        echo "dump1090-mutability is not installed: measuring the station alone." >&2
    fi
}
