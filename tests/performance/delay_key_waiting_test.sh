#!/usr/bin/env bash
# A key typed ahead does not turn a wait into a busy loop: the demo's delays
# of 2 s, with a key waiting in the queue that nobody reads, cost under 2 % of
# a core on every display with real time, and a Ctrl+C typed during them still
# ends the program with 255.
#   window: under a private Xvfb server, keys by xdotool
#   terminal: in a tmux pane of a private server, keys by send-keys
# Exit 77 (skipped) when neither Xvfb nor tmux is installed.
set -uo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
demo="$bin/kolvarin_demo"
seconds=2
most_x100=199 # under 2 % of a core, in hundredths of a percent

have_window=0
have_terminal=0
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && have_window=1
command -v tmux >/dev/null && have_terminal=1
[ $((have_window + have_terminal)) -gt 0 ] || { echo "SKIP: neither Xvfb nor tmux"; exit 77; }

work="$(mktemp -d)"
demo_pid=""
unset TMUX
tm() { tmux -S "$work/tmux.sock" -f /dev/null -u "$@"; }
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ "$have_terminal" = 1 ] && tm kill-server 2>/dev/null
  [ "$have_window" = 1 ] && stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# shellcheck source=../support/idle_cost.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/idle_cost.sh"

# --- Window -------------------------------------------------------------------
if [ "$have_window" = 1 ]; then
  # shellcheck source=../support/xvfb.sh
  . "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
  export SDL_AUDIODRIVER=dummy
  rc=""
  (cd "$work" && exec "$demo" --display=window >"$work/window.out" 2>"$work/window.err") &
  demo_pid=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Kolvarin demo$' 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    fail "window: no window appeared"
    sed 's/^/  /' "$work/window.err"
  else
    xdotool windowfocus --sync "$win"
    sleep 0.5
    # w starts the delays; x comes during the first and stays in the queue.
    xdotool key w
    sleep 0.5
    xdotool key x
    sleep 0.5
    idle_cost "window: delays, a key waiting" "$demo_pid" "$most_x100"
    xdotool key ctrl+c
    rc=""
    for _ in $(seq 30); do
      if ! kill -0 "$demo_pid" 2>/dev/null; then
        wait "$demo_pid"
        rc=$?
        break
      fi
      sleep 0.1
    done
    [ "$rc" = 255 ] || fail "window: Ctrl+C during the delays ended the program with '$rc', not 255"
    grep -qx '\^C' "$work/window.err" || fail "window: no ^C on standard error"
  fi
  [ -n "$rc" ] || kill "$demo_pid" 2>/dev/null
  demo_pid=""
fi

# --- Terminal -----------------------------------------------------------------
if [ "$have_terminal" = 1 ]; then
  # The pane's shell keeps the exit code; the program is its one child.
  tm new-session -d -s delay -x 80 -y 25 \
    "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY '$demo' --display=terminal; echo \$? >rc"
  shell=$(tm display -p -t delay '#{pane_pid}')
  pid=""
  for _ in $(seq 50); do
    pid=$(tr -d ' ' <"/proc/$shell/task/$shell/children" 2>/dev/null)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  for _ in $(seq 50); do
    tm capture-pane -p -t delay | grep -q 't text' && break
    sleep 0.1
  done
  # Both keys at once, as a quick typist gives them: one read takes both.
  tm send-keys -t delay -l wx
  sleep 0.5
  tm capture-pane -p -t delay | grep -q 'Delay(2000)' || fail "terminal: the delays did not start"
  idle_cost "terminal: delays, a key waiting" "$pid" "$most_x100"
  tm send-keys -t delay C-c
  rc=""
  for _ in $(seq 30); do
    [ -s "$work/rc" ] && { rc=$(cat "$work/rc"); break; }
    sleep 0.1
  done
  [ "$rc" = 255 ] || fail "terminal: Ctrl+C during the delays ended the program with '$rc', not 255"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "delays with a key waiting cost under 2 % of a core, and Ctrl+C ends them"
