#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a bounded time, starting from the seeds under
# tests/fuzz/corpus/<program>/. Prints the executions and crashes of each; fails on any crash.
#   bash scripts/fuzz.sh <build-dir> <seconds-per-target>
set -uo pipefail

build=${1:?usage: fuzz.sh <build-dir> <seconds-per-target>}
seconds=${2:?usage: fuzz.sh <build-dir> <seconds-per-target>}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

mapfile -t programs < <(find "$build/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz programs under $build/tests/fuzz (build the target fuzz_targets)" >&2
  exit 1
fi

# Every input is written as a file; a memory file system keeps that cheap.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  seeds="$root/tests/fuzz/corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  work=$(mktemp -d)
  rm -rf "$artifacts" && mkdir -p "$artifacts" "$work/corpus"
  # The committed seeds stay as they are; new inputs go to a scratch corpus.
  [ -d "$seeds" ] && cp "$seeds"/* "$work/corpus/" 2>/dev/null
  "$program" "$work/corpus" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" >"$work/log" 2>&1
  status=$?
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$')
  crashes=$(find "$artifacts" -type f | wc -l)
  echo "$name: ${executions:-0} executions, $crashes crashes, exit $status"
  if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    tail -n 40 "$work/log"
    echo "$name: inputs kept in $artifacts"
  fi
  rm -rf "$work"
done
exit $failed
