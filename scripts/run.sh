#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$NIVORA_SOURCE_DIR/scripts/setup.sh"

build_dir="$NIVORA_SOURCE_DIR/build/release"
cmake -S "$NIVORA_SOURCE_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DNIVORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$NIVORA_JOBS" --target nivora
exec "$build_dir/src/nivora"
