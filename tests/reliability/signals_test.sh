#!/usr/bin/env bash
# Signals end a program cleanly, in a real window under Xvfb:
#   SIGINT as Ctrl-Break does (exit code 255, "^C"),
#   SIGTERM and SIGHUP at once (exit codes 143 and 129), window closed, no core dump.
set -euo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
work="$(mktemp -d)"
trap 'stop_xvfb; rm -rf "$work"' EXIT
ulimit -c unlimited || true

failures=0
check() {  # NAME SIGNAL EXPECTED_CODE EXPECTED_STDERR PROGRAM ARGS...
  local name="$1" signal="$2" expected="$3" message="$4" program="$5"
  shift 5
  (cd "$work" && exec "$bin/$program" --display=window "$@" >"$work/out" 2>"$work/err") &
  local pid=$!
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: ended before the signal"; failures=$((failures + 1)); return
  fi
  local window_before
  window_before=$(xdotool search --pid "$pid" 2>/dev/null | wc -l || true)
  kill -s "$signal" "$pid"
  local code=0
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 50 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: still running 5 s after SIG$signal"; kill -9 "$pid"; failures=$((failures + 1)); return
  fi
  wait "$pid" || code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL $name: exit code $code, expected $expected"; failures=$((failures + 1))
  elif [ -n "$message" ] && ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL $name: standard error lacks '$message'"; failures=$((failures + 1))
  elif ls "$work"/core* >/dev/null 2>&1; then
    echo "FAIL $name: core dump"; failures=$((failures + 1))
  elif [ "$window_before" -lt 1 ]; then
    echo "FAIL $name: no window was open"; failures=$((failures + 1))
  else
    echo "ok   $name: exit code $code"
  fi
}

printf '10 20 30 40 0 5 3\r\n' > "$work/ka_lunt.dat"
check "randtest SIGINT at the main menu" INT 255 "^C" randtest "--keys={wait 3000}  "
check "randtest SIGTERM during the title" TERM 143 "" randtest
check "randmono SIGHUP" HUP 129 "" randmono
check "parksim SIGINT in a Delay" INT 255 "^C" parksim "--keys=1"
check "parksim SIGTERM in the animation" TERM 143 "" parksim "--keys=2"
[ "$failures" -eq 0 ] || exit 1
echo "signals end the programs cleanly"
