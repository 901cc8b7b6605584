#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for its share of the
# fuzz time on its seed corpus; fails on any crash, leak, sanitizer report or
# hang. KOLVARIN_FUZZ_TOTAL_SECONDS is the time of all targets together (60);
# KOLVARIN_FUZZ_SECONDS, if set, gives every target that time instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
total="${KOLVARIN_FUZZ_TOTAL_SECONDS:-60}"
build="$root/build-fuzz"
# Each target with its share of the time.
shares=(
  demand_file_fuzz:1
  keyscript_fuzz:1
  terminal_keys_fuzz:1
  browser_keys_fuzz:1
)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOLVARIN_FUZZ=ON -DKOLVARIN_SANITIZE=ON -DKOLVARIN_TESTS=OFF -DKOLVARIN_BENCHMARKS=OFF >/dev/null
targets=()
parts=0
for entry in "${shares[@]}"; do targets+=("${entry%%:*}"); parts=$((parts + ${entry##*:})); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
status=0
for entry in "${shares[@]}"; do
  target="${entry%%:*}"
  seconds="${KOLVARIN_FUZZ_SECONDS:-$((total * ${entry##*:} / parts))}"
  [ "$seconds" -ge 1 ] || seconds=1
  corpus_name="${target%_fuzz}"
  seeds="$root/fuzz/corpus/$corpus_name"
  work="$(mktemp -d)"
  cp -r "$seeds/." "$work/" 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s"
  # -close_fd_mask=2: the targets' own standard error (a runtime error's lines
  # for every input that does not convert) would fill gigabytes of log in a long
  # run; libFuzzer's and the sanitizers' reports still reach the log.
  if ! (cd "$work" && "$build/bin/$target" -max_total_time="$seconds" -timeout=10 \
          -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 "$work" >"$work/log" 2>&1); then
    echo "FAILED: $target" >&2
    tail -60 "$work/log" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$work/log" | tail -2 || true
  fi
  rm -rf "$work"
done
if [ "$status" -eq 0 ]; then echo "all ${#targets[@]} fuzz targets ran clean"; fi
exit "$status"
