#!/usr/bin/env bash
# Fails the drive under the program's writes the given number of times (default 1000) over the
# fee engine's random walk, then as many times over the crash test's operations (archive and
# restore included), and checks after each that nothing is lost; every test run does a short
# pass of two dozen seeds of each.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
faults="${1:-1000}"
bash "$NIVORA_SOURCE_DIR/scripts/setup.sh"

build_dir="$NIVORA_SOURCE_DIR/build/test"
cmake -S "$NIVORA_SOURCE_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DNIVORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" --target test_features_fees_data test_crash --parallel "$NIVORA_JOBS"
export QT_QPA_PLATFORM=offscreen
NIVORA_WALK_FAULTS="$faults" "$build_dir/tests/test_features_fees_data" \
  --gtest_filter='FeeEngineFaultWalkLongPass.*'
NIVORA_OPERATION_FAULTS="$faults" "$build_dir/tests/test_crash" \
  --gtest_filter='CrashOperationFaultsLongPass.*'
