# Sourced by run.sh and test.sh: installs the Debian packages the build needs when run as
# root, otherwise says which ones are missing.
AEROTRACE_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-serialport-dev libzip-dev libjpeg-dev zlib1g-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth socat
)

# Peer stations the interop tests and benchmarks run beside ours on loopback (network
# only, no radio). Installed without their recommended web server. The tests start their
# own instances on ports they choose, so a system service the package may start is never
# used; without the package those tests skip.
AEROTRACE_PEER_PACKAGES=(
    dump1090-mutability
)

missing_packages() {
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$p"
        fi
    done
}

ensure_packages() {
    local missing peers
    missing=$(missing_packages "${AEROTRACE_PACKAGES[@]}" "$@")
    peers=$(missing_packages "${AEROTRACE_PEER_PACKAGES[@]}")
    [ -z "$missing" ] && [ -z "$peers" ] && return 0
    # shellcheck disable=SC2086
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -q
        if [ -n "$missing" ]; then
            echo "Installing: $(echo $missing)"
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
        fi
        if [ -n "$peers" ]; then
            echo "Installing the peer stations: $(echo $peers)"
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $peers
        fi
    else
        if [ -n "$missing" ]; then
            echo "These Debian packages are missing; install them as root and run again:" >&2
            echo "  apt-get install $(echo $missing)" >&2
            exit 1
        fi
        echo "Not installed: $(echo $peers); the tests against these peer stations skip." >&2
        echo "  apt-get install --no-install-recommends $(echo $peers)" >&2
    fi
}

# Arguments are further cmake options (test.sh turns warnings into errors).
build_aerotrace() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build build -j"$(nproc)"
}
