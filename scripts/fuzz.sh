#!/usr/bin/env bash
# Longer fuzzing off CI: builds the fuzz flavour and runs every fuzz target
# in turn for the given minutes (default 10), each from its seeds in
# fuzz/corpus/<target> and what earlier runs kept in build/fuzz/corpus/<target>.
# Prints per target the executions and the new inputs and coverage it found;
# stops at the first fault, with the input that shows it in build/fuzz.
# FUZZ_SECONDS, when set, gives the time of each target in seconds instead
# (scripts/test.sh runs the targets that way for a bounded time).
#   scripts/fuzz.sh [minutes]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-$((${1:-10} * 60))}
scripts/build.sh fuzz
shopt -s nullglob
for fuzzer in build/fuzz/bin/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  log="build/fuzz/$name.log"
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name found a fault (input in build/fuzz/$name-*)" >&2
    exit 1
  fi
  start=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  end=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$')
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  added=$(grep -o 'stat::new_units_added: *[0-9]*' "$log" | grep -o '[0-9]*$')
  printf '%-20s %12s executions  %6s new inputs  coverage %s -> %s\n' \
    "$name" "$runs" "$added" "$start" "$end"
done
