#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for a share of a fixed time (seconds, default 60), one
# after the other, as libFuzzer programs of the sanitizer build (the dev preset: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer; build it first). Each starts from
# its seeds in tests/fuzz/corpus/NAME and the inputs it found before, kept in the build folder's
# tests/fuzz/NAME-corpus; a dictionary tests/fuzz/NAME.dict is used when there is one. A failing
# input is written to the build folder's fuzz-found/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD:-build/dev}
if ! grep -q '^TC_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "fuzz.sh: $build is not a libFuzzer build; build the dev preset first" >&2
    exit 2
fi
names=()
for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    names+=("$name")
done
share=$((seconds / ${#names[@]}))
[ "$share" -ge 1 ] || share=1
mkdir -p "$build/fuzz-found"
for name in "${names[@]}"; do
    corpus="$build/tests/fuzz/$name-corpus"
    mkdir -p "$corpus"
    dict=()
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    log="$build/fuzz-found/$name.log"
    status=0
    "$build/${name}_fuzz" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
        -artifact_prefix="$build/fuzz-found/$name-" -print_final_stats=1 \
        "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 80 "$log"
        echo "${name}_fuzz failed (exit $status); the input is in $build/fuzz-found/"
        exit "$status"
    fi
    echo "${name}_fuzz: $(grep -E '^(Done|stat::)' "$log" | tr '\n' ' ')"
done
