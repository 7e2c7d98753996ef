#!/usr/bin/env bash
# Fails, naming the lines, when a C++ source differs from what clang-format makes of it with the
# project's .clang-format. With --fix it rewrites those files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find app bench decode feeds fuzz gps intake map net persist sim station tests \
    tracking ui -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run --Werror "${files[@]}"
    echo "Formatting: ${#files[@]} files as .clang-format says."
fi
