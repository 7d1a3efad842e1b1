#!/usr/bin/env bash
# Runs every Google Benchmark program of a build, then the measurements of the game as a process
# and of the gravity timer's period (bench/process_measure.sh).
set -euo pipefail
build=${1:-build}
# Each benchmark is repeated and reported as mean, median, standard deviation and variation.
repetitions=${BENCH_REPETITIONS:-3}
here=$(cd "$(dirname "$0")" && pwd)
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  # Not a Google Benchmark program: it runs for a minute and is started by process_measure.sh.
  [ "$(basename "$b")" = tick_period_bench ] && continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true
done
echo
bash "$here/../bench/process_measure.sh" "$build"
# The memory a game leaves behind: ZELMORA_GAMES games (50) in one process, against a full table.
echo
bash "$here/../bench/games_memory.sh" "$build" "${ZELMORA_GAMES:-50}" full || [ $? -eq 77 ]
