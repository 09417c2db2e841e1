#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs every target for the given number of
# seconds (default 60), all at once, starting from its seed corpus in fuzz/corpus/<target>/.
# New inputs go to build/fuzz/corpus/<target>/; an input that crashes a target is kept in
# build/fuzz/artifacts/<target>/ and its report in build/fuzz/logs/<target>.log.
# Fails when any target finds a crash, a sanitizer report or a leak.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds="${1:-60}"
bash "$NIVORA_SOURCE_DIR/scripts/setup.sh"

build_dir="$NIVORA_SOURCE_DIR/build/fuzz"
cmake -S "$NIVORA_SOURCE_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DNIVORA_BUILD_TESTS=OFF -DNIVORA_BUILD_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target fuzzers --parallel "$NIVORA_JOBS"

targets=(backup_restore amount stamp)
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build_dir/corpus/$target" "$build_dir/artifacts/$target" "$build_dir/logs"
  # The first folder receives what the run finds; the seed corpus is only read.
  "$build_dir/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build_dir/artifacts/$target/" \
    "$build_dir/corpus/$target" "$NIVORA_SOURCE_DIR/fuzz/corpus/$target" \
    >"$build_dir/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for index in "${!targets[@]}"; do
  target="${targets[$index]}"
  if wait "${pids[$index]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build_dir/logs/$target.log" |
      grep -o '[0-9]*$' || true)"
    echo "fuzz $target: ${runs:-?} runs in ${seconds}s, nothing found"
  else
    failed=1
    echo "fuzz $target: FAILED, see $build_dir/logs/$target.log" >&2
    tail -n 60 "$build_dir/logs/$target.log" >&2
  fi
done
exit "$failed"
