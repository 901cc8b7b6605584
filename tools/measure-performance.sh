#!/usr/bin/env bash
# Measures start-up, memory and the headless walk with public tools, for the
# README's performance section. Needs a build (tools/dev.sh test or run).
#   start to first frame: hyperfine over "randtest in a window under Xvfb, ended
#     by a scripted Ctrl-Break at its first input request" - start, SDL and the
#     window, the first frame presented, the first line of the title, the end;
#     an upper bound for the time to the first frame
#   peak memory: /usr/bin/time -v of a window session that walks every screen
#   headless walk: hyperfine over one script that visits every screen of randtest
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${KOLVARIN_BIN_DIR:-$root/build/bin}"
work="$(mktemp -d)"
# shellcheck source=../tests/support/xvfb.sh
. "$root/tests/support/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Every screen: title, run test (explanation, single experiments and their
# histogram, 1000 experiments twice, law of large numbers), poker test (table,
# diagram, chi-square test, each repeated once; a new N; the poor generator).
printf '%s' '{wait 3000} rw erVVVe{Enter}a1000{Enter}vmgmqp1000{Enter}tvmdvmcvmn500{Enter}zsqq' \
  > "$work/walk.keys"

echo "== start to first frame (window, Xvfb)"
hyperfine -N -i --warmup 3 --runs 20 --export-json "$work/start.json" \
  "$bin/randtest --display=window --keys={Break}" | grep -E "Time|Range"

echo "== peak memory of a window session through every screen"
/usr/bin/time -v "$bin/randtest" --display=window --clock=00:00:00.00 \
  "--keys-file=$work/walk.keys" 2>"$work/time.txt" >/dev/null || true
grep -E "Maximum resident set size|Elapsed" "$work/time.txt"

echo "== headless walk through every screen"
hyperfine -N --warmup 3 --runs 30 \
  "$bin/randtest --display=headless --clock=00:00:00.00 --keys-file=$work/walk.keys" |
  grep -E "Time|Range"
