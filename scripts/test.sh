#!/usr/bin/env bash
# Installs what is missing, builds everything, runs a short pass of every fuzz target over its
# seed corpus (scripts/fuzz.sh runs them longer), then every test, whose summary closes the
# output.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$NIVORA_SOURCE_DIR/scripts/setup.sh"

build_dir="$NIVORA_SOURCE_DIR/build/test"
cmake -S "$NIVORA_SOURCE_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DNIVORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" --parallel "$NIVORA_JOBS"
bash "$NIVORA_SOURCE_DIR/scripts/fuzz.sh" 10
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$NIVORA_JOBS" --timeout 300
