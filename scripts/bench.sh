#!/usr/bin/env bash
# Builds the benchmarks in Release, generates the synthetic school once (kept in
# build/bench/data, with a copy whose first session is archived for the reports) and measures
# every figure in a process of its own, printing a table that README.md shows: the fee
# engine's (engine_bench), the printed challan's and the family challan sheets'
# (print_bench), the dashboard's (dashboard_bench), the reports' (report_bench), the fee
# screen's (fee_screen_bench) and the students page's (students_screen_bench).
#   scripts/bench.sh [small|large]     (large by default)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$NIVORA_SOURCE_DIR/scripts/setup.sh"

size="${1:-large}"
build_dir="$NIVORA_SOURCE_DIR/build/bench"
cmake -S "$NIVORA_SOURCE_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DNIVORA_BUILD_TESTS=OFF -DNIVORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" --parallel "$NIVORA_JOBS"

bench="$build_dir/bench/engine_bench"
data="$build_dir/data"
mkdir -p "$data"
school="$data/$size.db"
# The school is made again whenever the benchmark program is newer than it.
if [ ! -f "$school" ] || [ "$bench" -nt "$school" ]; then
  echo "Generating the $size school..."
  "$bench" generate "$size" "$school.tmp" | tail -n 1
  mv "$school.tmp" "$school"
fi

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date +%Y-%m-%d)"
echo "School: $size ($(du -h "$school" | cut -f1))"
echo
echo "| figure | program | baseline | ratio | peak memory |"
echo "| --- | --- | --- | --- | --- |"
for figure in 1 2 3 4 5 6; do
  "$bench" figure "$figure" "$school" 2>/dev/null | tail -n 1
done
for figure in 7 8; do
  "$build_dir/bench/print_bench" figure "$figure" "$school" 2>/dev/null | tail -n 1
done
"$build_dir/bench/dashboard_bench" figure 9 "$school" 2>/dev/null | tail -n 1

# The reports run on a copy of the school whose first session is settled and archived, made
# again whenever the school or the report benchmark is newer than it.
reports="$build_dir/bench/report_bench"
archived="$data/$size-archived"
if [ ! -f "$archived/nivora.db" ] || [ "$school" -nt "$archived/nivora.db" ] \
  || [ "$reports" -nt "$archived/nivora.db" ]; then
  "$reports" prepare "$school" "$archived" >/dev/null
fi
for figure in 10 11; do
  "$reports" figure "$figure" "$archived" 2>/dev/null | tail -n 1
done
"$build_dir/bench/print_bench" figure 12 "$school" 2>/dev/null | tail -n 1
"$build_dir/bench/fee_screen_bench" figure 13 "$school" 2>/dev/null | tail -n 1
"$build_dir/bench/students_screen_bench" figure 14 "$school" 2>/dev/null | tail -n 1
