#!/usr/bin/env bash
# Waiting costs nothing in the terminal either: each program, on the terminal
# display in a tmux pane of a private server, waits at one place for 10 s
# while its CPU time is measured; each must use at most 0.5 % of a core.
#   randtest at the main menu (ReadKey)
#   randtest at the title screen's wait for a key (a KeyPressed loop)
#   parksim in single-step mode, inside a Delay of 1200 ms
# Exit 77 (skipped) when tmux is not installed.
set -euo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
seconds="${KOLVARIN_IDLE_SECONDS:-10}"
limit_x100=50  # 0.5 % of a core, in hundredths of a percent

work="$(mktemp -d)"
unset TMUX
tm() { tmux -S "$work/tmux.sock" -f /dev/null -u "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
# shellcheck source=../support/idle_cost.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/idle_cost.sh"
measure() {  # NAME SETTLE_SECONDS PROGRAM ARGS...
  local name="$1" settle="$2" program="$3"
  shift 3
  tm new-session -d -s idle -x 80 -y 25 \
    "cd '$work' && exec env -u DISPLAY -u WAYLAND_DISPLAY '$bin/$program' --display=terminal $*"
  sleep "$settle"
  idle_cost "$name" "$(tm display -p -t idle '#{pane_pid}')" "$limit_x100"
  tm kill-session -t idle 2>/dev/null || true
}

printf '10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n1 2 3 4 5 6 7\r\n' >"$work/ka_lunt.dat"

measure "randtest main menu" 6 randtest "'--keys={wait 3000}  '"
measure "randtest title screen wait" 5 randtest
measure "parksim Delay(1200)" 2 parksim "--keys=1"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "idle cost in the terminal within 0.5 % of a core"
