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

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

failures=0
measure() {  # NAME SETTLE_SECONDS PROGRAM ARGS...
  local name="$1" settle="$2" program="$3"
  shift 3
  tm new-session -d -s idle -x 80 -y 25 \
    "cd '$work' && exec env -u DISPLAY -u WAYLAND_DISPLAY '$bin/$program' --display=terminal $*"
  sleep "$settle"
  local pid
  pid=$(tm display -p -t idle '#{pane_pid}')
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: the program ended before the measurement"
    failures=$((failures + 1))
    return
  fi
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  tm kill-session -t idle
  local used=$((after - before))
  local percent_x100=$((used * 10000 / (ticks * seconds)))
  printf '%-28s %d.%02d %% of a core over %d s\n' "$name" $((percent_x100 / 100)) \
    $((percent_x100 % 100)) "$seconds"
  if [ "$percent_x100" -gt "$limit_x100" ]; then
    echo "FAIL $name uses ${percent_x100}/100 % of a core"
    failures=$((failures + 1))
  fi
}

printf '10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n1 2 3 4 5 6 7\r\n' >"$work/ka_lunt.dat"

measure "randtest main menu" 6 randtest "'--keys={wait 3000}  '"
measure "randtest title screen wait" 5 randtest
measure "parksim Delay(1200)" 2 parksim "--keys=1"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "idle cost in the terminal within 0.5 % of a core"
