#!/usr/bin/env bash
# The window display under a private Xvfb server: keys typed into the window
# reach the program as the DOS keyboard gives them, and the window shows the
# picture of the matching snapshot, scaled into a 4:3 rectangle with black bars
# beside it, with a blinking cursor in text mode.
#
# Usage: window_xvfb_test.sh [PATH-TO-kolvarin_demo]
# Exit 77 (skipped) when Xvfb is not installed.
set -uo pipefail

demo=${1:-${KOLVARIN_BIN_DIR:-}/kolvarin_demo}
for tool in xdotool import convert compare setxkbmap; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
[ -x "$demo" ] || { echo "FAIL: no program at '$demo'"; exit 1; }

# A server of our own on a free display number.
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

work=$(mktemp -d)
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  wait "$demo_pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The German layout: umlauts and ß come from keys of their own, and Z and Y
# swap places, so Alt+Z shows that the letter counts, not the key's position.
setxkbmap de || { echo "FAIL: setxkbmap de"; exit 1; }
# No sound card here: SDL's silent audio driver takes the bell's tone.
export SDL_AUDIODRIVER=dummy

# Numbers from ImageMagick ("AE" counts of differing pixels may come as 1.2e+03).
count() { awk '{ printf "%d", $1 }'; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | count; }
colours() { convert "$1" -format %k info:; }
pixel() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

# The standard 16-colour palette, as r,g,b.
palette=("0,0,0" "0,0,170" "0,170,0" "0,170,170" "170,0,0" "170,0,170" "170,85,0" "170,170,170"
  "85,85,85" "85,85,255" "85,255,85" "85,255,255" "255,85,85" "255,85,255" "255,255,85"
  "255,255,255")

# Starts the program in a window, in directory out; sets demo_pid and win (the
# window id).
start_window() {
  local out=$1
  shift
  mkdir -p "$out"
  local try
  for try in 1 2; do
    (cd "$out" && exec "$demo" --display=window --snap-dir=. "$@" >stdout 2>stderr) &
    demo_pid=$!
    win=""
    for _ in $(seq 200); do
      win=$(xdotool search --name '^Kolvarin demo$' 2>/dev/null | head -n1)
      [ -n "$win" ] && break
      kill -0 "$demo_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$win" ] && break
    # The X server resets when its last client leaves (the program before,
    # or xdotool's own short connections) and refuses a connection made
    # during the reset: that start found "no display server", and only that
    # one is tried again.
    wait "$demo_pid" 2>/dev/null
    grep -q "no display server reachable" "$out/stderr" || break
    sleep 0.5
  done
  if [ -z "$win" ]; then
    fail "no window appeared for $out"
    sed 's/^/  /' "$out/stderr"
    return 1
  fi
  xdotool windowfocus --sync "$win"
  # The first picture: the menu line on a black screen.
  sleep 0.5
}

# Waits for the program to end and sets rc to its exit code (empty on a hang).
finish() {
  rc=""
  for _ in $(seq 100); do
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      wait "$demo_pid"
      rc=$?
      break
    fi
    sleep 0.1
  done
  if [ -z "$rc" ]; then
    kill "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null
  fi
  demo_pid=""
}

# The title as the window manager shows it (UTF-8: it may hold more than Latin-1).
window_title() {
  LC_ALL=C.UTF-8 xprop -id "$win" _NET_WM_NAME 2>/dev/null |
    sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

wait_for_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Captures the window and brings it back to the frame's own size.
capture() {
  local file=$1 width=$2 height=$3
  import -window "$win" "$file.full.png" || return 1
  convert "$file.full.png" -sample "${width}x${height}!" "$file"
}

# Waits until the window shows a picture equal to the reference (up to 5 s).
wait_for_picture() {
  local reference=$1 width=$2 height=$3 n
  for _ in $(seq 25); do
    capture "$work/probe.png" "$width" "$height"
    n=$(differing "$work/probe.png" "$reference")
    [ "$n" = 0 ] && return 0
    sleep 0.2
  done
  echo "  (last capture differs from the snapshot in $n pixels)"
  return 1
}

# --- Keys and the text picture ------------------------------------------------
echo "keys typed into the window"
text=$work/text
# A user whose pictures folder is named in the user-dirs file.
home=$work/home
mkdir -p "$home/.config" "$home/Bilder"
# shellcheck disable=SC2016
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$home/.config/user-dirs.dirs"
HOME=$home start_window "$text" --snap-at-exit || exit 1
xdotool key --delay 40 t
# Printable keys through the layout, cursor and function keys as scan codes,
# Alt+letter as the letter's scan code, Ctrl+letter as 1..26, Backspace 8
# (the x is written over), Tab 9. Enter and keypad Enter are 13 and Ctrl+J
# is 10: each pair starts a new line at its first column.
xdotool key --delay 40 a shift+a adiaeresis shift+odiaeresis udiaeresis ssharp \
  Up Down Left Right Home End Prior Next Insert Delete F1 F10 Return ctrl+j \
  alt+a alt+m alt+q alt+z ctrl+b ctrl+z x BackSpace y Tab KP_Enter ctrl+j Z Escape
if wait_for_file "$text/snap-001.png"; then
  expected=(
    '         Gedrückt: aAäÖüß[72][80][75][77][71][79][73][81][82][83][59][68]'
    '[30][50][16][44]☻→y○'
    'Z'
  )
  for i in 0 1 2; do
    line=$(sed -n "$((10 + i))p" "$text/snap-001.txt")
    [ "${line%"${line##*[! ]}"}" = "${expected[$i]}" ] ||
      fail "the program read other keys in row $((7 + i)):"$'\n'"  got      '$line'"$'\n'"  expected '${expected[$i]}'"
  done

  # The window (1280 x 960 by default) shows the 720 x 400 text picture
  # stretched to 4:3. Brought back to 720 x 400 it is the snapshot, except for
  # the cursor: scan lines 13..14 of its cell in the cell's foreground colour,
  # shown every other half second.
  geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = 1280x960 ] || fail "the window is $geometry, not 1280x960"
  read -r _ cx cy _ cs ce < <(sed -n 2p "$text/snap-001.txt")
  attr_row=$(sed -n "$((3 + 25 + cy))p" "$text/snap-001.txt")
  fg=$((16#${attr_row:$((2 * (cx - 1) + 1)):1}))
  cursor_geometry="9x$((ce - cs + 1))+$(((cx - 1) * 9))+$(((cy - 1) * 16 + cs))"
  mask() { convert "$1" -fill magenta -draw "rectangle $(((cx - 1) * 9)),$(((cy - 1) * 16)) $((cx * 9 - 1)),$((cy * 16 - 1))" "$2"; }
  mask "$text/snap-001.png" "$work/snap-masked.png"
  convert "$text/snap-001.png" -crop "$cursor_geometry" +repage "$work/cursor-off.png"
  seen_on=0
  seen_off=0
  # Uneven pauses, so that the captures cannot keep step with the blinking.
  pauses=(0.05 0.17 0.09 0.23 0.13 0.31 0.07)
  for i in $(seq 30); do
    capture "$work/cap-$i.png" 720 400
    mask "$work/cap-$i.png" "$work/cap-masked.png"
    n=$(differing "$work/cap-masked.png" "$work/snap-masked.png")
    [ "$n" = 0 ] || { fail "capture $i differs from the snapshot in $n pixels"; break; }
    convert "$work/cap-$i.png" -crop "$cursor_geometry" +repage "$work/cursor.png"
    if [ "$(differing "$work/cursor.png" "$work/cursor-off.png")" = 0 ]; then
      seen_off=1
    elif [ "$(colours "$work/cursor.png")" = 1 ] &&
      [ "$(pixel "$work/cursor.png" 0 0)" = "${palette[$fg]}" ]; then
      seen_on=1
    else
      fail "capture $i: the cursor cell shows neither the cursor nor the cell"
      break
    fi
    [ "$seen_on$seen_off" = 11 ] && break
    sleep "${pauses[$((i % ${#pauses[@]}))]}"
  done
  [ "$seen_on" = 1 ] || fail "the cursor never showed"
  [ "$seen_off" = 1 ] || fail "the cursor never went off (no blinking)"

  # Other window shapes: the 4:3 picture as large as fits, centred, black bars
  # on the long sides.
  for shape in "1600 960 1280x960+160+0 160x960+0+0 160x960+1440+0" \
    "1280 1200 1280x960+0+120 1280x120+0+0 1280x120+0+1080"; do
    read -r w h picture bar1 bar2 <<<"$shape"
    # At the top left corner, so that all of the window is on the screen.
    xdotool windowmove "$win" 0 0 windowsize "$win" "$w" "$h"
    ok=0
    for _ in $(seq 20); do
      sleep 0.2
      import -window "$win" "$work/shape.png" || continue
      convert "$work/shape.png" -crop "$picture" +repage -sample '720x400!' "$work/shape-picture.png"
      mask "$work/shape-picture.png" "$work/shape-masked.png"
      [ "$(differing "$work/shape-masked.png" "$work/snap-masked.png")" = 0 ] && { ok=1; break; }
    done
    [ "$ok" = 1 ] || fail "a ${w}x${h} window does not show the picture at $picture"
    for bar in "$bar1" "$bar2"; do
      convert "$work/shape.png" -crop "$bar" +repage "$work/bar.png"
      if [ "$(colours "$work/bar.png")" != 1 ] || [ "$(pixel "$work/bar.png" 0 0)" != 0,0,0 ]; then
        fail "the bar at $bar of a ${w}x${h} window is not black"
      fi
    done
  done

  # Ctrl+F5 saves the 720 x 400 text screen in 4:3 at its own width, 720 x 540
  # whatever the window's size (here large enough for twice that), as the
  # next free kolvarin-NNN.png in the pictures folder (without one, in the
  # current directory), and says so over the picture for a while; the waiting
  # program sees no key.
  xdotool windowsize "$win" 1600 1200
  for _ in $(seq 20); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$WIDTH" = 1600 ] && [ "$HEIGHT" = 1200 ] && break
    sleep 0.1
  done
  sleep 0.3
  shot_w=720
  shot_h=540
  box_w=$WIDTH
  box_h=$((WIDTH * 3 / 4))
  if [ "$box_h" -gt "$HEIGHT" ]; then box_h=$HEIGHT; box_w=$((HEIGHT * 4 / 3)); fi
  corner="200x24+$(((WIDTH - box_w) / 2))+$(((HEIGHT - box_h) / 2 + box_h - 24))"
  convert "$text/snap-001.png" -sample "${shot_w}x${shot_h}!" "$work/shot-expected.png"
  import -window "$win" "$work/before-shot.png"
  convert "$work/before-shot.png" -crop "$corner" +repage "$work/corner-before.png"
  for place in "$home/Bilder" "$text"; do
    xdotool key ctrl+F5
    if wait_for_file "$place/kolvarin-001.png"; then
      sleep 0.3
      size=$(identify -format '%wx%h' "$place/kolvarin-001.png")
      [ "$size" = "${shot_w}x${shot_h}" ] || fail "the screenshot in $place is $size, not ${shot_w}x${shot_h}"
      [ "$(differing "$place/kolvarin-001.png" "$work/shot-expected.png")" -lt $((shot_w * shot_h / 100)) ] ||
        fail "the screenshot in $place is not the screen in 4:3"
      import -window "$win" "$work/notice.png"
      convert "$work/notice.png" -crop "$corner" +repage "$work/corner-notice.png"
      [ "$(differing "$work/corner-notice.png" "$work/corner-before.png")" -gt 100 ] ||
        fail "no notice over the picture after Ctrl+F5"
    else
      fail "Ctrl+F5 saved no kolvarin-001.png in $place"
    fi
    # Without the user-dirs file the next one goes to the current directory.
    rm -f "$home/.config/user-dirs.dirs"
  done
  sleep 3.2
  import -window "$win" "$work/after-notice.png"
  convert "$work/after-notice.png" -crop "$corner" +repage "$work/corner-after.png"
  [ "$(differing "$work/corner-after.png" "$work/corner-before.png")" -lt 20 ] ||
    fail "the notice over the picture did not go away"
  if kill -0 "$demo_pid" 2>/dev/null; then
    # The program has ended; its last screen stays, and the title says so.
    ended="Kolvarin demo – beendet (Taste schließt das Fenster)"
    for _ in $(seq 50); do
      [ "$(window_title)" = "$ended" ] && break
      sleep 0.2
    done
    [ "$(window_title)" = "$ended" ] || fail "the title '$(window_title)' is not '$ended'"
  else
    fail "Ctrl+F5 ended the program"
  fi
else
  fail "no snapshot at the end: Esc did not reach the program"
fi
# The last screen stays until a key ends the program.
xdotool key space
finish
[ "$rc" = 0 ] || fail "the program ended with '$rc', not 0"

# The same keys from a keyboard script give the same screen.
headless=$work/text-headless
mkdir -p "$headless"
"$demo" --display=headless --snap-dir="$headless" --snap-at-exit \
  --keys='taAäÖüß{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}{F1}{F10}{Enter}{Ctrl-J}{Alt-A}{Alt-M}{Alt-Q}{Alt-Z}{Ctrl-B}{Ctrl-Z}x{BS}y{Tab}{Enter}{Ctrl-J}Z{Esc}' \
  >/dev/null 2>&1
cmp -s "$headless/snap-001.txt" "$text/snap-001.txt" ||
  fail "the window's keys and the script's keys give different screens"

# --- Break --------------------------------------------------------------------
for combo in ctrl+c ctrl+Pause; do
  echo "$combo breaks the program"
  start_window "$work/break-$combo" || exit 1
  xdotool key --delay 40 t "$combo"
  finish
  [ "$rc" = 255 ] || fail "$combo: the program ended with '$rc', not 255"
  grep -q '^\^C$' "$work/break-$combo/stderr" || fail "$combo: no ^C on standard error"
done

# --- Waiting with a blinking cursor -------------------------------------------
# The menu waits for a key with the cursor blinking: that wakes the display
# four times a second, and must still cost next to nothing (under 1 % of a core).
echo "waiting with a blinking cursor"
start_window "$work/idle" || exit 1
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$demo_pid/stat"; }
before=$(cpu_ticks)
sleep 4
after=$(cpu_ticks)
used=$((after - before))
[ $((used * 100)) -lt $((ticks_per_second * 4)) ] ||
  fail "waiting with the cursor blinking used $used ticks of $((ticks_per_second * 4))"
kill "$demo_pid"
finish

# --- The close button --------------------------------------------------------
if command -v python3 >/dev/null; then
  echo "the close button ends the program"
  start_window "$work/close" || exit 1
  send_close "$win"
  finish
  [ "$rc" = 255 ] || fail "close: the program ended with '$rc', not 255"
else
  echo "the close button: not tried (no python3 to press it)"
fi

# --- The bell -----------------------------------------------------------------
echo "the bell"
start_window "$work/bell" --snap-at-exit || exit 1
xdotool key b
sleep 0.5
xdotool key space
if wait_for_file "$work/bell/snap-001.txt"; then
  grep -qx 'bells 2' "$work/bell/snap-001.txt" || fail "the bell did not ring twice"
else
  fail "the bell held the program up"
fi
xdotool key space
finish
[ "$rc" = 0 ] || fail "bell: the program ended with '$rc', not 0"

# --- A runtime error stays on the screen until a key -------------------------
echo "a runtime error waits for a key"
start_window "$work/error" || exit 1
xdotool key e
sleep 1
if kill -0 "$demo_pid" 2>/dev/null; then
  ended="Kolvarin demo – beendet (Taste schließt das Fenster)"
  [ "$(window_title)" = "$ended" ] || fail "after a runtime error the title is '$(window_title)'"
else
  fail "the window closed at once after a runtime error"
fi
xdotool key space
finish
[ "$rc" = 106 ] || fail "runtime error: the program ended with '$rc', not 106"
grep -qx 'Runtime error 106 at DemoMain.' "$work/error/stderr" || fail "no runtime error on stderr"

# --- The bell without a sound device: no noise, a flash ----------------------
echo "the bell without a sound device"
# ALSA with no sound card: the library's complaints must not reach the user,
# and the bell is shown instead, by a flash of the picture in inverted colours.
SDL_AUDIODRIVER=alsa start_window "$work/silent" --snap-at-exit || exit 1
import -window "$win" "$work/silent/before.png"
xdotool key b
flashed=0
for n in $(seq 8); do
  import -window "$win" "$work/silent/during-$n.png" 2>/dev/null || continue
  if [ "$(differing "$work/silent/before.png" "$work/silent/during-$n.png")" -gt 1000 ]; then
    flashed=1
    break
  fi
done
[ "$flashed" = 1 ] || fail "no flash for a bell without sound"
sleep 0.5
import -window "$win" "$work/silent/after.png"
[ "$(differing "$work/silent/before.png" "$work/silent/after.png")" -lt 200 ] ||
  fail "the flash did not end"
xdotool key space
wait_for_file "$work/silent/snap-001.txt" || fail "the silent bell held the program up"
grep -qx 'bells 2' "$work/silent/snap-001.txt" || fail "the silent bell was not counted twice"
xdotool key space
finish
[ "$rc" = 0 ] || fail "silent bell: the program ended with '$rc', not 0"
if [ -s "$work/silent/stderr" ]; then
  fail "a bell without sound wrote on standard error:"
  sed 's/^/  /' "$work/silent/stderr"
fi

# --- Graphics: VGA as it is (exactly twice the size), EGA stretched to 4:3 ----
for adapter in "vga 640 480" "ega 640 350"; do
  read -r name width height <<<"$adapter"
  echo "the $name graphics picture"
  reference=$work/graphics-$name
  mkdir -p "$reference"
  "$demo" --display=headless --graphics="$name" --snap-dir="$reference" --keys='g{snap}x' \
    >/dev/null 2>&1
  [ -s "$reference/snap-001.png" ] || { fail "$name: no headless snapshot"; continue; }
  start_window "$work/window-$name" --graphics="$name" || exit 1
  xdotool key g
  wait_for_picture "$reference/snap-001.png" "$width" "$height" ||
    fail "$name: the window does not show the snapshot's picture"
  if [ "$name" = vga ]; then
    # Twice the size in both directions: no pixel of the picture is lost.
    convert "$reference/snap-001.png" -sample '1280x960!' "$work/vga-2x.png"
    import -window "$win" "$work/vga-window.png"
    n=$(differing "$work/vga-window.png" "$work/vga-2x.png")
    [ "$n" = 0 ] || fail "vga: the window is not the picture doubled ($n pixels differ)"
  fi
  xdotool key x
  sleep 0.5
  # Should the ended program wait on its last screen, a key ends it.
  kill -0 "$demo_pid" 2>/dev/null && xdotool key space
  finish
  [ "$rc" = 0 ] || fail "$name: the program ended with '$rc', not 0"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all window checks passed"
