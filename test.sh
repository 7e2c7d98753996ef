#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/packages.sh
ensure_packages
build_aerotrace -DAEROTRACE_WERROR=ON
cd build
QT_QPA_PLATFORM=offscreen TZ=UTC ctest --output-on-failure -j"$(nproc)" --timeout 300
