#!/usr/bin/env bash
# Kills the crash child the given number of times (default 1000) and checks the database after
# every kill, as the crash test does in CI with a few dozen. NIVORA_CRASH_SEED repeats a run;
# the seed of each run is printed first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
kills="${1:-1000}"
bash "$NIVORA_SOURCE_DIR/scripts/setup.sh"

build_dir="$NIVORA_SOURCE_DIR/build/test"
cmake -S "$NIVORA_SOURCE_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DNIVORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" --target test_crash crash_child --parallel "$NIVORA_JOBS"
export QT_QPA_PLATFORM=offscreen
NIVORA_CRASH_KILLS="$kills" "$build_dir/tests/test_crash"
