#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed time (seconds, default 60).
# The GIF decoder's corpus starts from the test GIFs; inputs it finds are kept in
# build/fuzz/corpus/, and a failing input is written to build/fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" >/dev/null
mkdir -p "$build/corpus/gif"
log="$build/gif_decoder_fuzz.log"
status=0
"$build/gif_decoder_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/gif.dict -artifact_prefix="$build/" -print_final_stats=1 \
    "$build/corpus/gif" tests/window/anigif/fixtures >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    echo "gif_decoder_fuzz failed (exit $status); the input is in $build/"
    exit "$status"
fi
grep -E '^(Done|stat::)' "$log"
