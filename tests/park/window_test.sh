#!/usr/bin/env bash
# parksim in a real window under Xvfb: what the user sees when it ends. A list
# sent to the printer is announced in the title; a demand file that cannot be
# read leaves its runtime error on the screen until a key; the title says when
# the program has ended.
set -uo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
source_dir="${KOLVARIN_SOURCE_DIR:?}"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
command -v xprop >/dev/null || { echo "xprop is not installed"; exit 77; }
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_xvfb; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
title() {
  LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME 2>/dev/null |
    sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
# Starts parksim in directory $1 with the remaining options; sets pid, window.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "$bin/parksim" --display=window "$@" >"$dir/out" 2>"$dir/err") &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | tail -1 || true)
  [ -n "$window" ] || { fail "no window in $dir"; return 1; }
  sleep 0.5
}
# Waits up to 5 s for the title to be $1.
wait_for_title() {
  for _ in $(seq 50); do
    [ "$(title)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Ends the waiting program with a key; sets rc.
close_with_key() {
  xdotool key --window "$window" space
  rc=""
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; rc=$?; break; }
    sleep 0.1
  done
  pid=""
}

name="Kolvarin Parkplatz-Simulation"
ended=" – beendet (Taste schließt das Fenster)"

# D: the list goes to the printer (a file here), and the window says so.
mkdir -p "$work/print"
cp "$source_dir/park/ka_lunt.dat" "$work/print/"
if start "$work/print" --printer="$work/print/liste.txt"; then
  xdotool key --window "$window" shift+d
  wait_for_title "$name – Liste an den Drucker gesendet$ended" ||
    fail "after D the title is '$(title)'"
  [ -s "$work/print/liste.txt" ] || fail "no list was printed"
  close_with_key
  [ "$rc" = 0 ] || fail "after D the program ended with '$rc', not 0"
fi

# No demand file: the runtime error stays on the screen until a key.
mkdir -p "$work/missing"
if start "$work/missing"; then
  wait_for_title "$name$ended" || fail "without a demand file the title is '$(title)'"
  kill -0 "$pid" 2>/dev/null || fail "the window closed at once after the runtime error"
  close_with_key
  [ "$rc" = 2 ] || fail "without a demand file the program ended with '$rc', not 2"
  grep -q '^ka_lunt.dat: No such file or directory (in ' "$work/missing/err" ||
    fail "stderr does not say what failed: $(cat "$work/missing/err")"
fi

[ "$failures" = 0 ] || exit 1
echo "parksim in a window: all checks passed"
