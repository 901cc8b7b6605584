#!/usr/bin/env bash
# The terminal display in tmux, a real terminal emulator on a private server:
# keys sent to the pane walk through the programs, and every screen is the
# headless snapshot of the same keys and clock (text: the character and the
# colours of every cell, in 16, 256 and direct colours; graphics: a 4:3
# picture that shows the snapshot's colours). A larger terminal, a resize
# below 80 x 25 and back, and every kind of end give the terminal back as it
# was. With NO_COLOR nothing is coloured and every part of a screen stays
# apart. The title says when the last screen waits for a key and shows a
# replay's progress; the last text screen stays in the normal screen.
#
# Usage: terminal_tmux_test.sh [main|sizes]
#   main (the default): the walks at 80 x 25 and larger, the texts of the
#   graphics screens, the ends; sizes: the walks at 80 x 24 and 80 x 23 and
#   the keys held while the notice stands.
# Exit 77 (skipped) when tmux is not installed.
set -uo pipefail
part=${1:-main}

bin=${KOLVARIN_BIN_DIR:?}
source_dir=${KOLVARIN_SOURCE_DIR:?}
screen="python3 $(dirname "${BASH_SOURCE[0]}")/terminal_screen.py"
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }

work=$(mktemp -d)
# Run from inside tmux too: the server here is another one.
unset TMUX
# A server of its own, on a socket of its own, with no configuration read.
tm() { tmux -S "$work/tmux.sock" -f /dev/null -u "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cp "$source_dir/park/ka_lunt.dat" "$work/"
clock=00:00:00.00

# The pane runs a small shell: it notes the terminal's modes, sets the
# terminal's title to "shell NAME", runs the
# program (whose pid it notes), notes its exit status and the modes again,
# and writes an end mark in the terminal's default colours.
cat >"$work/run.sh" <<'EOF'
#!/usr/bin/env bash
name=$1
shift
cd "$(dirname "$0")" || exit 1
ulimit -c 0
stty -g >"$name.before"
printf '\033]2;shell %s\033\\' "$name"
bash -c 'echo $$ >"$0.pid"; exec "$@"' "$name" "$@"
echo $? >"$name.rc.part"
stty -g >"$name.after"
printf 'END-MARK\n'
mv "$name.rc.part" "$name.rc"
exec sleep 600
EOF
chmod +x "$work/run.sh"

# start NAME COLUMNS ROWS [ENV=VALUE...] PROGRAM ARGS...: a session NAME with
# the program in it.
start() {
  local name=$1 columns=$2 rows=$3
  shift 3
  rm -f "$work/$name".*
  tm new-session -d -s "$name" -x "$columns" -y "$rows" \
    "$work/run.sh $name env -u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM TERM=xterm-256color $*"
  for _ in $(seq 100); do
    [ -s "$work/$name.pid" ] && return 0
    sleep 0.05
  done
  fail "$name did not start"
  return 1
}
pid_of() { cat "$work/$1.pid"; }
capture() { tm capture-pane -p -e -N -t "$1" >"$2"; }

# leave_title NAME: a blank until randtest's main menu stands. On a slow
# machine the title's animation may still run: a key then only ends it, and
# the next leaves the title (the menu ignores a blank).
leave_title() {
  local _
  for _ in 1 2 3; do
    tm send-keys -t "$1" Space
    for _ in $(seq 30); do
      tm capture-pane -p -t "$1" | grep -q "HAUPTMEN" && return 0
      sleep 0.1
    done
  done
  return 1
}

# until NAME TIMEOUT CHECK...: captures the pane until CHECK (given the
# capture's file) passes; its last words when it never does.
until_screen() {
  local name=$1 tries=$2
  shift 2
  local i
  for i in $(seq "$tries"); do
    capture "$name" "$work/capture"
    if "$@" "$work/capture" >"$work/why" 2>&1; then return 0; fi
    sleep 0.1
  done
  cat "$work/why"
  return 1
}
text_is() { $screen text "$1" "$4" "$2" "$3"; }             # SNAP COLUMNS ROWS CAPTURE
picture_is() { $screen picture "$1" "$4" "$2" "$3"; }       # SNAP COLUMNS ROWS CAPTURE
texts_are() { $screen texts "$1" "$4" "$2" "$3"; }          # SNAP COLUMNS ROWS CAPTURE
notice_shown() { $screen notice "$1"; }

# reference NAME PROGRAM KEYS [ARGS]: the headless snapshots of those keys.
reference() {
  local name=$1 program=$2 keys=$3
  shift 3
  mkdir -p "$work/$name"
  (cd "$work" && "$bin/$program" --display=headless --clock=$clock --snap-dir="$work/$name" \
    --keys="$keys" "$@" >/dev/null 2>&1)
}

# ended NAME: waits for the end; sets rc.
ended() {
  rc=""
  for _ in $(seq 100); do
    [ -s "$work/$1.rc" ] && { rc=$(cat "$work/$1.rc"); return 0; }
    sleep 0.1
  done
  return 1
}

# restored NAME WHAT: the modes as before, the alternate screen left, the
# cursor shown, and the end mark written in the default colours.
restored() {
  local name=$1 what=$2
  cmp -s "$work/$name.before" "$work/$name.after" ||
    fail "$what: the terminal's modes differ after the end"
  [ "$(tm display -p -t "$name" '#{alternate_on}')" = 0 ] ||
    fail "$what: the alternate screen is still on"
  [ "$(tm display -p -t "$name" '#{cursor_flag}')" = 1 ] || fail "$what: the cursor is hidden"
  capture "$name" "$work/end"
  # tmux notes the default colours where the row above (a screen kept in
  # the normal screen) ends in others.
  grep -qE $'^(\e\\[(0|39|49)m)*END-MARK' "$work/end" ||
    fail "$what: the end mark is not in the default colours"
}

if [ "$part" = main ]; then
# --- randtest: the title, the main menu, the run test's chart, the poker table
for colours in "COLORTERM=truecolor" "TERM=xterm-256color" "TERM=xterm"; do
  echo "randtest with $colours"
  name=randtest-${colours//[^a-z0-9]/}
  keys='{wait 3000}{snap} {snap}r{snap}a1000{Enter}{snap}{Esc}{snap}q{snap}p1000{Enter}t{snap}'
  reference "$name-ref" randtest "$keys"
  ref=$work/$name-ref
  [ -s "$ref/snap-007.txt" ] || { fail "no headless snapshots for randtest"; continue; }
  start "$name" 80 25 "$colours" "$bin/randtest" --clock=$clock || continue
  # The title picture stands once its animation is over.
  sleep 3
  until_screen "$name" 50 picture_is "$ref/snap-001.png" 80 25 || fail "$colours: the title picture"
  until_screen "$name" 10 texts_are "$ref/snap-001.txt" 80 25 || fail "$colours: the title's texts"
  steps=("Space" "r" "a 1 0 0 0 Enter" "Escape" "q" "p 1 0 0 0 Enter t")
  for i in "${!steps[@]}"; do
    # A key at a time, each when the screen before it stands.
    for key in ${steps[$i]}; do
      tm send-keys -t "$name" "$key"
      sleep 0.15
    done
    n=$(printf '%03d' $((i + 2)))
    if head -1 "$ref/snap-$n.txt" | grep -q graphics; then
      until_screen "$name" 80 picture_is "$ref/snap-$n.png" 80 25 ||
        fail "$colours: snapshot $n (${steps[$i]}) is not the picture"
      until_screen "$name" 10 texts_are "$ref/snap-$n.txt" 80 25 ||
        fail "$colours: snapshot $n (${steps[$i]}): its texts are not written"
    else
      until_screen "$name" 80 text_is "$ref/snap-$n.txt" 80 25 ||
        fail "$colours: snapshot $n (${steps[$i]}) is not the screen"
    fi
  done
  [ "$colours" = "COLORTERM=truecolor" ] || { tm kill-session -t "$name"; continue; }

  # Below 80 x 25: the notice alone; back: the whole screen again.
  echo "a resize to 60 x 20 and back"
  tm resize-window -t "$name" -x 60 -y 20
  until_screen "$name" 50 notice_shown || fail "no notice in a 60 x 20 terminal"
  tm resize-window -t "$name" -x 80 -y 25
  until_screen "$name" 50 text_is "$ref/snap-007.txt" 80 25 || fail "not redrawn after the resize"

  # Esc to the poker test's menu, Quit to the main menu, Quit: the program
  # ends and its last screen waits for a key.
  for key in Escape q q; do
    tm send-keys -t "$name" "$key"
    sleep 0.3
  done
  kill -0 "$(pid_of "$name")" 2>/dev/null && tm send-keys -t "$name" Space
  if ended "$name"; then
    [ "$rc" = 0 ] || fail "randtest ended with $rc"
    restored "$name" "randtest's normal end"
  else
    fail "randtest did not end"
  fi
done

# --- The texts of graphics screens as characters over the block symbols ----
# WHAT|PROGRAM|KEYS|SCRIPT: the keys (tmux's names, a space between) that lead
# to a graphics screen; the script gives its headless snapshot.
while IFS='|' read -r what program keys script; do
  echo "the texts of $what"
  reference "texts-ref" "$program" "$script{snap}"
  ref=$work/texts-ref/snap-001
  [ -s "$ref.txt" ] || { fail "$what: no headless snapshot"; continue; }
  start texts 80 25 COLORTERM=truecolor "$bin/$program" --clock=$clock || continue
  # The title's animation is over before the first key.
  if [ "$program" = randtest ]; then
    sleep 3
    leave_title texts
    keys=${keys#Space }
  fi
  for key in $keys; do
    tm send-keys -t texts "$key"
    sleep 0.15
  done
  until_screen texts 80 picture_is "$ref.png" 80 25 || fail "$what: not the picture"
  until_screen texts 10 texts_are "$ref.txt" 80 25 || fail "$what: the texts are not written"
  tm kill-session -t texts
  rm -rf "$work/texts-ref"
done <<'EOF'
the law of large numbers|randtest|Space r g|{wait 3000} rg
the poker diagram|randtest|Space p 1 0 0 0 Enter d|{wait 3000} p1000{Enter}d
parksim's year chart|parksim|5|5
EOF

# --- NO_COLOR: no colour at all, and every part of a screen still apart ----
echo "randtest and parksim with NO_COLOR"
reference nocolour-ref randtest '{wait 3000}{snap} {snap}r{snap}e{snap}'
start nocolour 80 25 NO_COLOR=1 "$bin/randtest" --clock=$clock
sleep 3
until_screen nocolour 50 $screen nocolour "$work/nocolour-ref/snap-001.txt" ||
  fail "NO_COLOR: the title picture"
# A slow start may still be drawing the title's lines: a Space then only ends
# them, and the next one leaves the title.
leave_title nocolour || fail "NO_COLOR: the title was not left"
until_screen nocolour 50 $screen nocolour "$work/nocolour-ref/snap-002.txt" ||
  fail "NO_COLOR: screen 2 (the main menu)"
n=2
for key in r e; do
  tm send-keys -t nocolour "$key"
  n=$((n + 1))
  until_screen nocolour 50 $screen nocolour "$work/nocolour-ref/snap-00$n.txt" ||
    fail "NO_COLOR: screen $n (after $key)"
done
tm kill-session -t nocolour
reference nocolour-park parksim '5{snap}'
start nocolour 80 25 NO_COLOR=1 "$bin/parksim" --clock=$clock
tm send-keys -t nocolour 5
sleep 1
until_screen nocolour 50 $screen nocolour "$work/nocolour-park/snap-001.txt" ||
  fail "NO_COLOR: parksim's year chart"
tm kill-session -t nocolour

# --- A larger terminal: the screen at the top left, the rest blank ---------
echo "randtest in a 100 x 30 terminal"
reference big-ref randtest '{wait 3000} {snap}'
start big 100 30 COLORTERM=truecolor "$bin/randtest" --clock=$clock
sleep 3.5
tm send-keys -t big Space
# On a slow machine the animation may still run: that key only ended it, and
# the next leaves the title (the menu ignores a blank).
until_screen big 40 text_is "$work/big-ref/snap-001.txt" 100 30 >/dev/null || tm send-keys -t big Space
until_screen big 80 text_is "$work/big-ref/snap-001.txt" 100 30 ||
  fail "the main menu in a 100 x 30 terminal"
tm kill-session -t big

# --- parksim's list on the screen ------------------------------------------
echo "parksim's weekly list"
reference park-ref parksim 'S' --snap-at-exit
start park 80 25 "$bin/parksim" --clock=$clock
tm send-keys -t park S
until_screen park 80 text_is "$work/park-ref/snap-001.txt" 80 25 || fail "parksim's list"
# The list is the last screen: it waits for a key, and the title says so.
sleep 0.3
[ -s "$work/park.rc" ] && fail "parksim ended without waiting on its last screen"
tm display -p -t park '#{pane_title}' | grep -q "beendet (weiter mit einer Taste)" ||
  fail "the title does not say that the program has ended: $(tm display -p -t park '#{pane_title}')"
tm send-keys -t park Space
if ended park; then
  [ "$rc" = 0 ] || fail "parksim ended with $rc"
  restored park "parksim's normal end"
  # The list stays in the normal screen, every row of it, and the title is
  # the terminal's own again.
  tm capture-pane -p -J -S - -t park >"$work/park-after"
  python3 - "$work/park-ref/snap-001.txt" "$work/park-after" <<'PY' || fail "the list is not kept after the end"
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")[3:28]
after = [line.rstrip() for line in open(sys.argv[2], encoding="utf-8").read().split("\n")]
at = 0
for row in (r.rstrip() for r in rows):
    if not row:
        continue
    if row not in after[at:]:
        print(f"  not kept in order: {row!r}")
        sys.exit(1)
    at = after.index(row, at) + 1
PY
  [ "$(tm display -p -t park '#{pane_title}')" = "shell park" ] ||
    fail "the title is not the terminal's own after the end: $(tm display -p -t park '#{pane_title}')"
else
  fail "parksim did not end"
fi

# --- A lesson replayed: its progress in the terminal's title -----------------
echo "a lesson replayed in the terminal"
printf '%s\n' '{# kolvarin lesson 1}' '{# program parksim}' '{# edition standard}' \
  '{# version 1.0.0}' '{# language de}' '{# graphics vga}' '{# clock 00:00:00.00}' \
  '{@0,0}{clock 00:00:00.00}' '{@1,1500}S' '{# end}' >"$work/replay.txt"
start lesson 80 25 "$bin/parksim" --keys-file="$work/replay.txt"
until_screen lesson 30 grep -q Auswahl || fail "the lesson's program did not start"
tm display -p -t lesson '#{pane_title}' | grep -q "Parkplatz.* – Vorführung [0-9]* %" ||
  fail "no progress in the title: $(tm display -p -t lesson '#{pane_title}')"
until_screen lesson 50 grep -q "Anzahl=" || fail "the lesson did not play"
# The replay is over once the list it led to waits for a key.
title_left=""
for _ in $(seq 30); do
  tm display -p -t lesson '#{pane_title}' | grep -q "Vorführung" || { title_left=yes; break; }
  sleep 0.1
done
[ -n "$title_left" ] || fail "the progress stays in the title"
tm send-keys -t lesson Space
ended lesson || fail "the lesson's program did not end"
[ "$(tm display -p -t lesson '#{pane_title}')" = "shell lesson" ] ||
  fail "the title is not the terminal's own again: $(tm display -p -t lesson '#{pane_title}')"
tm kill-session -t lesson
# Stopped with Esc: the title is the terminal's own at once.
printf '%s\n' '{# kolvarin lesson 1}' '{# program parksim}' '{# edition standard}' \
  '{# version 1.0.0}' '{# language de}' '{# graphics vga}' '{# clock 00:00:00.00}' \
  '{@0,0}{clock 00:00:00.00}' '{@1,60000}S' '{# end}' >"$work/replay.txt"
start lesson 80 25 "$bin/parksim" --keys-file="$work/replay.txt"
until_screen lesson 30 grep -q Auswahl || fail "the lesson's program did not start"
sleep 0.3
title=$(tm display -p -t lesson '#{pane_title}')
echo "$title" | grep -q "Vorführung" || fail "no progress in the title: $title"
tm send-keys -t lesson Escape
sleep 0.5
[ "$(tm display -p -t lesson '#{pane_title}')" = "shell lesson" ] ||
  fail "the title keeps the stopped replay: $(tm display -p -t lesson '#{pane_title}')"
tm kill-session -t lesson

# --- Every kind of end gives the terminal back -------------------------------
# NAME KEYS-OR-SIGNAL EXPECTED-EXIT MESSAGE: the demo's text screen, then the
# end; the message (standard error) must be readable after the restore.
while IFS='|' read -r what action code message; do
  echo "the end by $what"
  start end "80" "25" "$bin/kolvarin_demo" || continue
  until_screen end 50 grep -q 't text' || { fail "$what: the demo did not start"; continue; }
  case "$action" in
    key:*) tm send-keys -t end "${action#key:}" ;;
    *)
      tm send-keys -t end t
      sleep 0.3
      if [ "$action" = TSTP ]; then
        kill -TSTP "$(pid_of end)"
        sleep 0.5
        [ "$(tm display -p -t end '#{alternate_on}')" = 0 ] ||
          fail "suspended: the alternate screen is still on"
        [ "$(stty -g -F "$(tm display -p -t end '#{pane_tty}')")" = "$(cat "$work/end.before")" ] ||
          fail "suspended: the terminal's modes are not the shell's"
        kill -CONT "$(pid_of end)"
        until_screen end 50 grep -q 'Gedrückt' || fail "resumed: the screen was not redrawn"
        tm send-keys -t end Escape
        sleep 0.3
        tm send-keys -t end Space
      else
        kill -s "$action" "$(pid_of end)"
      fi
      ;;
  esac
  if ! ended end; then
    fail "$what: still running"
    tm kill-session -t end
    continue
  fi
  [ -z "$code" ] || [ "$rc" = "$code" ] || fail "$what: exit code $rc, expected $code"
  restored end "$what"
  [ -z "$message" ] || grep -qF -- "$message" "$work/end" ||
    fail "$what: '$message' is not readable after the end"
  tm kill-session -t end
done <<'EOF'
a runtime error|key:e|106|Runtime error 106 at DemoMain.
Ctrl+C|key:C-c|255|^C
SIGINT|INT|255|^C
SIGTERM|TERM|143|
SIGHUP|HUP|129|
SIGTSTP and SIGCONT|TSTP|0|
a crash (SIGSEGV)|SEGV||
EOF

fi

if [ "$part" = sizes ]; then
# --- 80 x 24 and 80 x 23: every screen usable, one or two rows left out ----
# WHAT|PROGRAM|KEYS|SCRIPT: a walk (tmux's key names, a space between; "|"
# in KEYS stands for a screen to compare) and the script of its snapshots.
for rows in 24 23; do
  while IFS='|' read -r what program keys script; do
    echo "$what in 80 x $rows"
    reference "small-ref" "$program" "$script" --snap-at-exit
    start small 80 "$rows" COLORTERM=truecolor "$bin/$program" --clock=$clock || continue
    if [ "$program" != parksim ]; then
      sleep 3
      leave_title small
      keys=${keys#Space }
    fi
    n=0
    for step in $keys; do
      if [ "$step" != "/" ]; then
        tm send-keys -t small "$step"
        sleep 0.15
        continue
      fi
      n=$((n + 1))
      snap=$work/small-ref/snap-$(printf '%03d' $n)
      [ -s "$snap.txt" ] || { fail "$what: no snapshot $n"; break; }
      if head -1 "$snap.txt" | grep -q graphics; then
        until_screen small 80 picture_is "$snap.png" 80 "$rows" ||
          fail "$what in 80 x $rows: screen $n is not the picture"
        until_screen small 10 texts_are "$snap.txt" 80 "$rows" ||
          fail "$what in 80 x $rows: screen $n: its texts are not written"
      else
        until_screen small 80 text_is "$snap.txt" 80 "$rows" ||
          fail "$what in 80 x $rows: screen $n is not the screen"
      fi
    done
    tm kill-session -t small
    rm -rf "$work/small-ref"
  done <<'EOF'
randtest|randtest|Space / r / a / 1 0 0 0 Enter / Escape / e / v / e / Enter / q p / 5 0 0 Enter / t / Escape c / Escape /|{wait 3000} {snap}r{snap}a{snap}1000{Enter}{snap}{Esc}{snap}e{snap}v{snap}e{snap}{Enter}{snap}qp{snap}500{Enter}{snap}t{snap}{Esc}c{snap}{Esc}{snap}
randmono|randmono|Space / r / a / 1 0 0 0 Enter / Escape / e / v / e / Enter / q p / 5 0 0 Enter / t / Escape c / Escape /|{wait 3000} {snap}r{snap}a{snap}1000{Enter}{snap}{Esc}{snap}e{snap}v{snap}e{snap}{Enter}{snap}qp{snap}500{Enter}{snap}t{snap}{Esc}c{snap}{Esc}{snap}
parksim's list|parksim|/ S /|{snap}S
parksim's year chart|parksim|5 /|5{snap}
EOF
done

# Keys typed while the terminal is too small reach no screen; Ctrl+C ends
# the program there.
echo "keys held while the notice stands"
start held 60 20 COLORTERM=truecolor "$bin/parksim" --clock=$clock
until_screen held 50 notice_shown || fail "no notice in a 60 x 20 terminal"
tm send-keys -t held S
sleep 0.3
tm resize-window -t held -x 80 -y 25
reference held-ref parksim '{snap}'
until_screen held 50 text_is "$work/held-ref/snap-001.txt" 80 25 ||
  fail "a key typed under the notice reached the program"
tm resize-window -t held -x 60 -y 20
until_screen held 50 notice_shown || fail "no notice after the second resize"
tm send-keys -t held C-c
if ended held; then
  [ "$rc" = 255 ] || fail "Ctrl+C under the notice: exit code $rc"
else
  fail "Ctrl+C under the notice did not end the program"
fi
tm kill-session -t held

fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all terminal checks passed"
