#!/usr/bin/env bash
# Waiting costs nothing: each program, in a real window under Xvfb, waits at
# one place for 10 s while its CPU time is measured; each must use less than
# 1 % of a core.
#   randtest at the main menu (ReadKey)
#   randtest at the title screen's wait for a key (a KeyPressed loop)
#   parksim in single-step mode, inside a Delay of 1200 ms
set -euo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
seconds="${KOLVARIN_IDLE_SECONDS:-10}"
limit_percent=1

work="$(mktemp -d)"
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
# shellcheck source=../support/idle_cost.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/idle_cost.sh"
measure() {  # NAME SETTLE_SECONDS PROGRAM ARGS...
  local name="$1" settle="$2" program="$3"
  shift 3
  (cd "$work" && exec "$bin/$program" --display=window "$@" >/dev/null 2>&1) &
  program_pid=$!
  sleep "$settle"
  # Less than 1 % of a core.
  idle_cost "$name" "$program_pid" $((limit_percent * 100 - 1))
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

printf '10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n1 2 3 4 5 6 7\r\n' > "$work/ka_lunt.dat"

measure "randtest main menu" 6 randtest "--keys={wait 3000}  "
measure "randtest title screen wait" 5 randtest
measure "parksim Delay(1200)" 2 parksim "--keys=1"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "idle cost within ${limit_percent} % of a core"
