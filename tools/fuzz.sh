#!/usr/bin/env bash
# Builds the libFuzzer targets (every fuzz/*.cpp) with clang in build-fuzz/ and runs each for
# SECONDS (default 600) on its own corpus, build-fuzz/corpus/<target>, seeded when it is new
# with fuzz/seeds/<target>/ where that exists, else with the recordings of tests/data. A
# crashing input is kept in build-fuzz/crashes/<target>/.
# Exits non-zero when any target crashed.
#
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=build-fuzz
traffic=${AEROTRACE_TRAFFIC_DIR:-tests/data}

. tools/packages.sh
ensure_packages clang-14 libclang-rt-14-dev

# UB is a crash too, not just a message.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="$flags" -DAEROTRACE_FUZZ=ON -DAEROTRACE_TESTS=OFF -DAEROTRACE_BENCH=OFF

targets=()
for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" -j2 --target "${targets[@]}"

crashed=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    if [ -z "$(ls -A "$corpus")" ] && [ -d "fuzz/seeds/$target" ]; then
        cp fuzz/seeds/"$target"/* "$corpus/"
    elif [ -z "$(ls -A "$corpus")" ] && [ -d "$traffic" ]; then
        for f in "$traffic"/*.bin "$traffic"/*.rec; do
            [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"
        done
    fi
    echo "=== $target: ${seconds} s"
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" \
            > "$build/$target.log" 2>&1; then
        crashed+=("$target")
        echo "### $target crashed; the input is in $crashes/, the output in $build/$target.log"
        grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$build/$target.log" | head -5 || true
    else
        grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log" | tail -2 || true
    fi
done

if [ ${#crashed[@]} -gt 0 ]; then
    echo "Crashed: ${crashed[*]}"
    exit 1
fi
echo "No crash in: ${targets[*]}"
