#!/usr/bin/env bash
# Installs what is missing, builds the optimised build (GCC) and the sanitizer build (clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer), and runs every test: the GIF,
# picture and result-history benchmarks, the client's start-up and idle cost, the practice table's
# soak run and the video's full-rate run print their figures and every fuzz target runs for its
# share of a minute first, so that the output ends with the test runner's summaries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
bash tools/configure.sh release >/dev/null
cmake --build --preset release -j"$jobs"
bash tools/configure.sh dev >/dev/null
cmake --build --preset dev -j"$jobs"
# The GIF decoder against giflib (the ratio of their times) and the cost of playing an animation.
if [ -x build/release/gif_bench ]; then build/release/gif_bench --benchmark_min_time=0.2; fi
# Loading every picture of the program: decoded from the linked bytes, then again from the cache.
if [ -x build/release/picture_bench ]; then build/release/picture_bench --benchmark_min_time=0.2; fi
# The result history: storing a hand and showing one again, with 10 and with 1,000 hands in the file.
if [ -x build/release/round_record_bench ]; then build/release/round_record_bench --benchmark_min_time=0.2; fi
# The real client: start-up times over ten starts, then its share of a core, sleeps a second and
# resident memory idling at the practice server for 5 seconds.
build/release/startup_bench
# The practice table: four bots play 10,000 hands with every move checked; hands per second.
build/release/practice_soak --hands 10000
# The video: the relay and four users of the video library at full rate for 30 seconds; frames per
# second per user and the resident memory of both, which stays flat.
build/release/video_soak --seconds 30
# Every fuzz target of the sanitizer build, under libFuzzer, for its share of a minute, side by side.
bash tools/fuzz.sh 60
# The real programs at a practice table (label release_only) run in the optimised build only. They
# start first and mostly wait on the real clock, so four tests more than there are cores run at once.
ctest --preset release -j"$((jobs + 4))"
# The sanitizer build runs each test program once, all its tests in one process.
ctest --preset dev -j"$jobs"
# The presenter and table-window tests that need a real X display run under Xvfb with a window manager
# (the keyboard's tests also without one).
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" ctest --preset dev -L 'platform_sdl|window_sdl'
