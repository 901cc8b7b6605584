#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# its seed corpus; fails on any crash, leak, sanitizer report or hang.
#   KOLVARIN_FUZZ_TOTAL_SECONDS  the time of all targets together, in equal shares (60)
#   KOLVARIN_FUZZ_SECONDS        instead, this long for each target (a campaign)
#   KOLVARIN_FUZZ_TARGETS        only these targets, e.g. "terminal_cells_fuzz"
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOLVARIN_FUZZ=ON -DKOLVARIN_SANITIZE=ON -DKOLVARIN_TESTS=OFF -DKOLVARIN_BENCHMARKS=OFF >/dev/null
targets=()
for src in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "${src%.cpp}")"); done
if [ -n "${KOLVARIN_FUZZ_TARGETS:-}" ]; then read -r -a targets <<<"$KOLVARIN_FUZZ_TARGETS"; fi
total="${KOLVARIN_FUZZ_TOTAL_SECONDS:-60}"
share=$((total / ${#targets[@]}))
seconds="${KOLVARIN_FUZZ_SECONDS:-$((share > 0 ? share : 1))}"
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
status=0
for target in "${targets[@]}"; do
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
