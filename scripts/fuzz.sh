#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs each one for a number of seconds.
#
#   bash scripts/fuzz.sh [seconds per target] [target ...]
#
# Default: 10 seconds for every target under fuzz/ (JOBS sets the build's
# parallel jobs, all processors by default). Each target first replays
# the inputs that once broke the program (fuzz/regressions/<target>), then
# fuzzes from its seed corpus (fuzz/corpus/<target>, left as it is); what it
# learns goes to build-fuzz/corpus/<target>, and an input that breaks it to
# build-fuzz/findings/<target>. Stops at the first target that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELKORA_FUZZ=ON \
    -DPELKORA_BENCH=OFF > /dev/null
cmake --build "$build" --target fuzz -j"${JOBS:-$(nproc)}"

if (($#)); then
    targets=("$@")
else
    targets=()
    for f in fuzz/corpus/*/; do targets+=("$(basename "$f")"); done
fi

# The file targets write a few files per input: a memory-backed folder keeps
# that from being the bottleneck where there is one.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm

for target in "${targets[@]}"; do
    program="$build/fuzz/fuzz_$target"
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    if [[ -d fuzz/regressions/$target ]]; then
        "$program" fuzz/regressions/"$target"/* 2> "$findings/replay.log" \
            || { cat "$findings/replay.log"; echo "fuzz_$target: a former finding is back"; exit 1; }
    fi
    echo "fuzz_$target: ${seconds}s"
    if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" > "$findings/run.log" 2>&1; then
        tail -n 40 "$findings/run.log"
        echo "fuzz_$target failed: the input is in $findings/"
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$findings/run.log" | sed "s/^/  /"
    echo "  corpus: $(find "$corpus" -type f | wc -l) inputs"
done
