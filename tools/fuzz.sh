#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for a share of a fixed time (seconds, default 60), side by
# side, as libFuzzer programs of the sanitizer build (the dev preset: clang with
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
# One target's share: its log and exit status go to the build folder's fuzz-found/.
fuzz_one() {
    local name=$1 corpus="$build/tests/fuzz/$1-corpus" dict=() status=0
    mkdir -p "$corpus"
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    "$build/${name}_fuzz" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
        -artifact_prefix="$build/fuzz-found/$name-" -print_final_stats=1 \
        "$corpus" "tests/fuzz/corpus/$name" >"$build/fuzz-found/$name.log" 2>&1 || status=$?
    echo "$status" >"$build/fuzz-found/$name.status"
}
# The targets run side by side, as many at a time as there are cores (FUZZ_JOBS), each for its
# share: every target gets the same fuzzing time however many cores there are.
running=0
for name in "${names[@]}"; do
    if [ "$running" -ge "${FUZZ_JOBS:-$(nproc)}" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_one "$name" &
    running=$((running + 1))
done
wait
failed=0
for name in "${names[@]}"; do
    log="$build/fuzz-found/$name.log"
    status=$(cat "$build/fuzz-found/$name.status")
    if [ "$status" -ne 0 ]; then
        tail -n 80 "$log"
        echo "${name}_fuzz failed (exit $status); the input is in $build/fuzz-found/"
        [ "$failed" -ne 0 ] || failed=$status
        continue
    fi
    echo "${name}_fuzz: $(grep -E '^(Done|stat::)' "$log" | tr '\n' ' ')"
done
exit "$failed"
