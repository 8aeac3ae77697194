#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs each one for a number of seconds.
#
#   bash scripts/fuzz.sh [seconds per target] [target ...]
#
# Default: 10 seconds for every target under fuzz/ (JOBS sets the build's
# parallel jobs, all processors by default). Each target first replays
# the inputs that once broke the program (fuzz/regressions/<target>) and the
# files past its reader's size bound (fuzz/large/<target>, and for the buffer
# file build-fuzz/large/bufferfile, made here), then fuzzes from its seed
# corpus (fuzz/corpus/<target>, left as it is); what it learns goes to
# build-fuzz/corpus/<target>, and an input that breaks it to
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

# The file readers refuse or cut a file past a size bound: 1 MiB for the line
# files, 64 MiB for the buffer file. libFuzzer would keep every input within
# 4 KiB, so those targets may grow their inputs past the bound. Fuzzing from
# files that large would run a few inputs a second, so the files that cross
# the bound are replayed once, each run, rather than fuzzed from.
line_file_limit=$((1 << 20))
buffer_file_limit=$((64 << 20))
max_len_of() {
    case $1 in
        carddefinitionsfile | cardimport | usersettingsfile | userstatusfile) echo $((line_file_limit + 4096)) ;;
        bufferfile) echo $((buffer_file_limit + 4096)) ;;
        *) echo 0 ;;   # libFuzzer's own choice
    esac
}

# Buffer files past the bound are too large to keep in the tree: one just
# over it, refused as it is read, and one below it of bytes that are no
# UTF-8, each of which is written back as a three-byte replacement character,
# so that the save is refused.
large_buffers="$build/large/bufferfile"
if [[ " ${targets[*]} " == *" bufferfile "* && ! -s $large_buffers/grows-past-limit ]]; then
    mkdir -p "$large_buffers"
    head -c $((buffer_file_limit + 1)) /dev/zero | tr '\0' '\r' > "$large_buffers/beyond-limit"
    head -c $((buffer_file_limit / 3 + 1024)) /dev/zero | tr '\0' '\377' > "$large_buffers/grows-past-limit"
fi

for target in "${targets[@]}"; do
    program="$build/fuzz/fuzz_$target"
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    max_len=$(max_len_of "$target")
    mkdir -p "$corpus" "$findings"
    if [[ -d fuzz/regressions/$target ]]; then
        "$program" fuzz/regressions/"$target"/* 2> "$findings/replay.log" \
            || { cat "$findings/replay.log"; echo "fuzz_$target: a former finding is back"; exit 1; }
    fi
    large=()
    [[ -d fuzz/large/$target ]] && large+=(fuzz/large/"$target"/*)
    [[ -d $build/large/$target ]] && large+=("$build/large/$target"/*)
    if ((${#large[@]})); then
        "$program" -max_len="$max_len" -rss_limit_mb=2048 "${large[@]}" 2> "$findings/large.log" \
            || { cat "$findings/large.log"; echo "fuzz_$target: a file past the size bound breaks it"; exit 1; }
        echo "fuzz_$target: files past the size bound: ${#large[@]} replayed"
    fi
    echo "fuzz_$target: ${seconds}s"
    if ! "$program" -max_len="$max_len" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" > "$findings/run.log" 2>&1; then
        tail -n 40 "$findings/run.log"
        echo "fuzz_$target failed: the input is in $findings/"
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$findings/run.log" | sed "s/^/  /"
    echo "  corpus: $(find "$corpus" -type f | wc -l) inputs"
done
