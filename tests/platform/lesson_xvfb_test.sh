#!/usr/bin/env bash
# Sessions played live in a real window under Xvfb, keys typed at random
# moments (also while other processes load the machine), recorded with
# --record and replayed headless: the replay ends with the live session's
# exit code, and its last screen (--snap-at-exit), text and picture, is the
# live one.
#
# Usage: lesson_xvfb_test.sh [SEED]   (KOLVARIN_BIN_DIR: the built programs)
# Exit 77 (skipped) when Xvfb is not installed.
set -uo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
for tool in xdotool python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../support/xvfb.sh
. "$here/../support/xvfb.sh"
export SDL_AUDIODRIVER=dummy

seed=${1:-$(( $(date +%s) % 100000 ))}
RANDOM=$seed
echo "seed $seed"

work=$(mktemp -d)
pid=""
load_pids=()
stop_load() {
  local p
  for p in "${load_pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  load_pids=()
}
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  stop_load
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A pause of MIN to MIN+SPREAD hundredths of a second, drawn from the seed.
pause() {
  local min=$1 spread=$2 n
  n=$((min + RANDOM % (spread + 1)))
  sleep "$((n / 100)).$(printf '%02d' $((n % 100)))"
}

# session NAME PROGRAM LOAD END KEYS...
#   LOAD: yes to run busy processes meanwhile; END: how the session ends:
#   linger (a normal end, then a key closes the last screen), break (Ctrl+C),
#   close (the close button) or term (SIGTERM); "~" among the keys is a
#   longer pause.
session() {
  local name=$1 program=$2 load=$3 end=$4
  shift 4
  local dir=$work/$name
  mkdir -p "$dir/live" "$dir/replay"
  cp "$here/../../park/ka_lunt.dat" "$dir/"
  echo "$name"
  if [ "$load" = yes ]; then
    for _ in 1 2 3 4 5 6; do
      (while :; do :; done) &
      load_pids+=($!)
    done
  fi
  # A user whose documents folder is named in the user-dirs file.
  mkdir -p "$dir/home/.config" "$dir/home/Dokumente"
  # shellcheck disable=SC2016
  echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$dir/home/.config/user-dirs.dirs"
  (cd "$dir" && HOME=$dir/home exec "$bin/$program" --display=window --record=lesson.txt \
    --snap-at-exit --snap-dir=live >stdout 2>stderr) &
  pid=$!
  local win="" key
  for _ in $(seq 200); do
    win=$(xdotool search --pid "$pid" 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    sleep 0.05
  done
  if [ -z "$win" ]; then
    fail "$name: no window"
    kill "$pid" 2>/dev/null
    pid=""
    stop_load
    return
  fi
  xdotool windowfocus --sync "$win" 2>/dev/null
  for key in "$@"; do
    if [ "$key" = "~" ]; then
      pause 100 200
    elif [ "$key" = save ]; then
      xdotool key ctrl+F7
    else
      pause 2 60
      xdotool key --window "$win" "$key" 2>/dev/null || xdotool key "$key"
    fi
  done
  case $end in
    break) xdotool key ctrl+c ;;
    close) send_close "$win" ;;
    term) kill -TERM "$pid" ;;
  esac
  local rc=""
  for _ in $(seq 600); do
    if [ "$end" = linger ] && [ -s "$dir/lesson.txt" ]; then
      # The recording is written before the last screen waits for a key.
      xdotool key space 2>/dev/null
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      break
    fi
    sleep 0.1
  done
  [ -z "$rc" ] && { kill -9 "$pid" 2>/dev/null; fail "$name: the live session did not end"; }
  pid=""
  stop_load
  [ -s "$dir/lesson.txt" ] || { fail "$name: no recording"; return; }
  [ -s "$dir/live/snap-001.txt" ] || { fail "$name: no last screen"; return; }
  # Ctrl+F7 saved the recording so far: a lesson that the program reads.
  local saved
  for saved in "$dir"/home/Dokumente/kolvarin-lektion-*.txt; do
    [ -e "$saved" ] || continue
    (cd "$dir" && "$bin/$program" --display=headless --keys-file="$saved" >/dev/null 2>&1)
    [ $? = 64 ] && fail "$name: the lesson saved by Ctrl+F7 does not read back"
  done
  (cd "$dir" && timeout 120 "$bin/$program" --display=headless --keys-file=lesson.txt \
    --snap-at-exit --snap-dir=replay >replay.stdout 2>replay.stderr)
  local replay_rc=$?
  [ "$replay_rc" = "$rc" ] ||
    fail "$name: the replay ended with $replay_rc, the live session with $rc ($(head -c 300 "$dir/replay.stderr"))"
  if ! cmp -s "$dir/live/snap-001.txt" "$dir/replay/snap-001.txt"; then
    fail "$name: the replay's last screen is not the live one"
    diff "$dir/live/snap-001.txt" "$dir/replay/snap-001.txt" | head -20
    sed 's/^/  /' "$dir/lesson.txt" | head -40
  elif ! cmp -s "$dir/live/snap-001.png" "$dir/replay/snap-001.png"; then
    fail "$name: the replay's last picture is not the live one"
  fi
  if [ "$name" = runtest-visits ] &&
    [ "$(grep -o '{clock [^}]*}' "$dir/lesson.txt" | sort -u | wc -l)" -lt 2 ]; then
    fail "$name: the visits did not record two times of day"
  fi
  case " $* " in
    *" save "*)
      [ -s "$dir/home/Dokumente/kolvarin-lektion-001.txt" ] ||
        fail "$name: Ctrl+F7 saved no kolvarin-lektion-001.txt in the documents folder" ;;
  esac
  echo "  exit $rc, $(wc -c <"$dir/lesson.txt") bytes, $(grep -c '^{@' "$dir/lesson.txt") inputs"
}

session title-early randtest no linger space space q
session title-late randtest no linger "~" "~" space space q
# Two visits of the run test seconds apart read two times of day: the last
# screen, an experiment of the second visit, shows that its replay read the
# second one.
session runtest-visits randtest no close "~" space space r save w space Escape q "~" r e v
session single-experiments randtest no close "~" space space r e v v "~" v
session many-experiments randtest yes linger "~" space space r a 1 0 0 0 Return "~" v m q q
session law-of-large-numbers randtest no linger "~" space space r g "~" v "~" m q q
session poker-both-generators randtest yes linger "~" space space p 1 0 0 0 Return d "~" v v m \
  z s "~" d v m c m q q
session runtest-break randtest no break "~" space space r a 1 0 0 0 0 Return
session poker-close randtest yes close "~" space space p 3 0 0 0 0 Return
session parksim-speed-3 parksim no close 3 "~" "~" space "~"
session parksim-speed-3-loaded parksim yes close 3 "~" space "~"
session parksim-term parksim no term 5 "~"

# --- A lesson replayed in the window ------------------------------------------
# At its recorded pace, the title saying so, the viewer's keys steering it:
# to the end it shows the live session's last screen, also after End jumped
# there at once; after Esc the keyboard takes over where it stopped.
title_of() {
  LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME 2>/dev/null |
    sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
watched() {
  local name=$1 control=$2 source=$work/$3 dir=$work/$1
  mkdir -p "$dir/snaps"
  echo "$name"
  (cd "$source" && exec "$bin/randtest" --display=window --keys-file=lesson.txt --snap-at-exit \
    --snap-dir="$dir/snaps" >"$dir/stdout" 2>"$dir/stderr") &
  pid=$!
  local win="" title="" seen=0 rc=""
  for _ in $(seq 200); do
    win=$(xdotool search --pid "$pid" 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    sleep 0.05
  done
  [ -n "$win" ] || { fail "$name: no window"; return; }
  xdotool windowfocus --sync "$win" 2>/dev/null
  # The viewer's key once the replay says it runs.
  for _ in $(seq 100); do
    case $(title_of "$win") in *Vorführung*) break ;; esac
    sleep 0.05
  done
  case $control in
    end) xdotool key End ;;
    esc) xdotool key Escape ;;
    pause) xdotool key space ;;
  esac
  local started=$SECONDS
  while [ $((SECONDS - started)) -lt 90 ]; do
    title=$(title_of "$win")
    case $title in *Vorführung*) seen=1 ;; esac
    case $control in
      esc)
        # Stopped: the title no longer says so, and keys reach the program.
        case $title in *Vorführung*) ;; *) break ;; esac ;;
      pause)
        case $title in *angehalten*)
          sleep 1.5
          [ -s "$dir/snaps/snap-001.txt" ] && fail "$name: the paused replay went on"
          xdotool key space
          control=watch ;;
        esac ;;
      *) case $title in *beendet*) break ;; esac ;;
    esac
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$control" = esc ]; then
    case $title in *Vorführung*) fail "$name: Esc did not stop the replay" ;; esac
    # The keyboard has taken over: from the title or its menus, three Q and
    # a key end the program, whatever screen the replay stopped at.
    for key in space space q m q q q space; do xdotool key "$key"; sleep 0.3; done
  else
    [ "$seen" = 1 ] || fail "$name: the title never said 'Vorführung'"
    [ "$control" = end ] && [ $((SECONDS - started)) -gt 5 ] &&
      fail "$name: End took $((SECONDS - started)) s to reach the end"
    xdotool key space
  fi
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; rc=$?; break; }
    sleep 0.1
  done
  [ -n "$rc" ] || { kill -9 "$pid" 2>/dev/null; fail "$name: the program did not end (title '$title')"; }
  pid=""
  [ -n "$rc" ] || return
  [ "$control" = esc ] && { [ "$rc" = 0 ] || fail "$name: ended with '$rc' after Esc"; return; }
  [ "$rc" = 0 ] || fail "$name: the replay ended with '$rc'"
  cmp -s "$source/live/snap-001.txt" "$dir/snaps/snap-001.txt" ||
    fail "$name: the replay's last screen is not the live one"
  cmp -s "$source/live/snap-001.png" "$dir/snaps/snap-001.png" ||
    fail "$name: the replay's last picture is not the live one"
}
watched watched-to-the-end watch many-experiments
watched watched-paused pause poker-both-generators
watched watched-end-jumps end poker-both-generators
watched watched-esc-stops esc poker-both-generators

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed (seed $seed)"
  exit 1
fi
echo "every replay showed the live session's last screen"
