#!/usr/bin/env bash
# randtest and randmono in a real window under Xvfb: the main menu shows
# there (its green box where the text screen puts it), a Q typed into the
# window ends the program with exit code 0 and a white-on-black cleared screen.
set -euo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'stop_xvfb; rm -rf "$work"' EXIT

failures=0
for program in randtest randmono; do
  snaps="$work/$program"
  mkdir -p "$snaps"
  # The script ends the title screen; after it the window's own keyboard takes over.
  (cd "$work" && exec "$bin/$program" --display=window --snap-at-exit "--snap-dir=$snaps" \
      "--keys={wait 3000}  " >"$work/out" 2>"$work/err") &
  pid=$!
  # The program's visible window (SDL may make helper windows of its own).
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | tail -1 || true)
  sleep 4.5
  if [ -z "$window" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $program: no window"; failures=$((failures + 1)); continue
  fi
  # The menu box: cell (40, 10) is green, cell (40, 5) of the work area light grey.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$work/screen.png"
  pixel() {  # COLUMN ROW: the colour at the middle of that text cell
    local x=$(( X + ((($1 - 1) * 9 + 4) * WIDTH) / 720 ))
    local y=$(( Y + ((($2 - 1) * 16 + 8) * HEIGHT) / 400 ))
    convert "$work/screen.png" -format "%[hex:p{$x,$y}]" info: | cut -c1-6
  }
  box=$(pixel 40 10)
  area=$(pixel 40 5)
  if [ "$box" != "00AA00" ] || [ "$area" != "AAAAAA" ]; then
    echo "FAIL $program: menu box $box, work area $area"; failures=$((failures + 1))
  fi
  xdotool key --window "$window" q || true
  code=0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $program: Q did not end it"; kill "$pid"; failures=$((failures + 1)); continue
  fi
  wait "$pid" || code=$?
  last=$(ls "$snaps"/snap-*.txt | tail -1)
  # Rows 1..25 blank, attribute 0F (white on black).
  if [ "$code" -ne 0 ]; then
    echo "FAIL $program: exit code $code"; failures=$((failures + 1))
  elif [ "$(sed -n 29p "$last")" != "$(printf '0f%.0s' $(seq 80))" ] || grep -q '[^ ]' <(sed -n 4,28p "$last"); then
    echo "FAIL $program: the screen is not cleared white on black"; failures=$((failures + 1))
  else
    echo "ok   $program: menu in the window, Q ends it with 0"
  fi
done
[ "$failures" -eq 0 ] || exit 1
