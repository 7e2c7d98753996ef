# Sourced by run.sh and test.sh: installs the Debian packages the build needs when run as
# root, otherwise says which ones are missing.
AEROTRACE_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-serialport-dev libzip-dev libjpeg-dev zlib1g-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth socat
)

missing_packages() {
    local p
    for p in "${AEROTRACE_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$p"
        fi
    done
}

ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    # shellcheck disable=SC2086
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $(echo $missing)"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
    else
        echo "These Debian packages are missing; install them as root and run again:" >&2
        echo "  apt-get install $(echo $missing)" >&2
        exit 1
    fi
}

build_aerotrace() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j"$(nproc)"
}
