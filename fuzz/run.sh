#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds on a copy of
# its seed corpus. Findings land in fuzz/out/<target>/ and fail the run.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DEEP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

status=0
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  out="fuzz/out/$name"
  rm -rf "$out"; mkdir -p "$out/corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$out/corpus/"
  log="$out/log.txt"
  if "$build/$name" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/" \
       -print_final_stats=1 "$out/corpus" >"$log" 2>&1; then
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "$name: ${seconds}s, $execs runs, no findings"
  else
    echo "$name: FINDING (see $log)"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
