#!/usr/bin/env bash
# Sessions played live on the terminal display in a tmux pane, keys sent at
# random moments (also while other processes load the machine), recorded
# with --record and replayed headless: the replay ends with the live
# session's exit code, and its last screen (--snap-at-exit), text and
# picture, is the live one.
#
# Usage: lesson_tmux_test.sh [SEED]   (KOLVARIN_BIN_DIR, KOLVARIN_SOURCE_DIR)
# Exit 77 (skipped) when tmux is not installed.
set -uo pipefail
bin=${KOLVARIN_BIN_DIR:?}
source_dir=${KOLVARIN_SOURCE_DIR:?}
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

seed=${1:-$(($(date +%s) % 100000))}
RANDOM=$seed
echo "seed $seed"

work=$(mktemp -d)
# Run from inside tmux too: the server here is another one.
unset TMUX
# A server of its own, on a socket of its own, with no configuration read.
tm() { tmux -S "$work/tmux.sock" -f /dev/null -u "$@"; }
load_pids=()
stop_load() {
  local p
  for p in "${load_pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  load_pids=()
}
cleanup() {
  tm kill-server 2>/dev/null
  stop_load
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The pane runs the program in the session's directory, notes its pid and
# its exit status, and then stays open.
cat >"$work/run.sh" <<'EOF'
#!/usr/bin/env bash
cd "$1" || exit 1
shift
ulimit -c 0
bash -c 'echo $$ >pid; exec "$@"' run "$@"
echo $? >rc.part
mv rc.part rc
exec sleep 600
EOF
chmod +x "$work/run.sh"

# A pause of MIN to MIN+SPREAD hundredths of a second, drawn from the seed.
pause() {
  local min=$1 spread=$2 n
  n=$((min + RANDOM % (spread + 1)))
  sleep "$((n / 100)).$(printf '%02d' $((n % 100)))"
}

# session NAME PROGRAM LOAD END KEYS...
#   LOAD: yes to run busy processes meanwhile; END: how the session ends:
#   linger (a normal end, then a key leaves the last screen), break (Ctrl+C),
#   term (SIGTERM) or hup (the terminal goes away); KEYS are tmux's key
#   names, "~" among them a longer pause and "save" Ctrl+F7.
session() {
  local name=$1 program=$2 load=$3 end=$4
  shift 4
  local dir=$work/$name
  mkdir -p "$dir/live" "$dir/replay" "$dir/home/.config" "$dir/home/Dokumente"
  cp "$source_dir/park/ka_lunt.dat" "$dir/"
  # A user whose documents folder is named in the user-dirs file.
  # shellcheck disable=SC2016
  echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$dir/home/.config/user-dirs.dirs"
  echo "$name"
  if [ "$load" = yes ]; then
    for _ in 1 2 3 4 5 6; do
      (while :; do :; done) &
      load_pids+=($!)
    done
  fi
  tm new-session -d -s "$name" -x 80 -y 25 \
    "$work/run.sh $dir env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color COLORTERM=truecolor \
HOME=$dir/home \
$bin/$program --display=terminal --record=lesson.txt --snap-at-exit --snap-dir=live"
  local pid="" key
  for _ in $(seq 100); do
    [ -s "$dir/pid" ] && pid=$(cat "$dir/pid") && break
    sleep 0.05
  done
  if [ -z "$pid" ]; then
    fail "$name: the program did not start"
    tm kill-session -t "$name" 2>/dev/null
    stop_load
    return
  fi
  for key in "$@"; do
    if [ "$key" = "~" ]; then
      pause 100 200
    elif [ "$key" = save ]; then
      tm send-keys -t "$name" C-F7
    else
      pause 2 60
      tm send-keys -t "$name" "$key"
    fi
  done
  case $end in
    break) tm send-keys -t "$name" C-c ;;
    term) kill -TERM "$pid" ;;
    hup) kill -HUP "$pid" ;;
  esac
  local rc=""
  for _ in $(seq 300); do
    # The recording is written before the last screen waits for a key.
    [ "$end" = linger ] && [ -s "$dir/lesson.txt" ] && tm send-keys -t "$name" Space
    [ -s "$dir/rc" ] && { rc=$(cat "$dir/rc"); break; }
    sleep 0.1
  done
  [ -n "$rc" ] || { kill -9 "$pid" 2>/dev/null; fail "$name: the live session did not end"; }
  tm kill-session -t "$name" 2>/dev/null
  stop_load
  [ -n "$rc" ] || return
  [ -s "$dir/lesson.txt" ] || { fail "$name: no recording"; return; }
  [ -s "$dir/live/snap-001.txt" ] || { fail "$name: no last screen"; return; }
  case " $* " in
    *" save "*)
      local saved=$dir/home/Dokumente/kolvarin-lektion-001.txt
      if [ -s "$saved" ]; then
        (cd "$dir" && "$bin/$program" --display=headless --keys-file="$saved" >/dev/null 2>&1)
        [ $? = 64 ] && fail "$name: the lesson saved by Ctrl+F7 does not read back"
      else
        fail "$name: Ctrl+F7 saved no kolvarin-lektion-001.txt in the documents folder"
      fi
      ;;
  esac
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
  echo "  exit $rc, $(wc -c <"$dir/lesson.txt") bytes, $(grep -c '^{@' "$dir/lesson.txt") inputs"
}

session title-early randtest no linger Space Space q
session title-late randtest no linger "~" "~" Space Space q
session single-experiments randtest no break "~" Space Space r e v v "~" v
session many-experiments randtest yes linger "~" Space Space r save a 1 0 0 0 Enter "~" v m q q
session law-of-large-numbers randtest no linger "~" Space Space r g "~" v "~" m q q
session poker-both-generators randtest yes linger "~" Space Space p 1 0 0 0 Enter d "~" v v m \
  z s "~" d v m c m q q
session runtest-break randtest no break "~" Space Space r a 1 0 0 0 0 Enter
session parksim-speed-3 parksim no hup 3 "~" Space "~"
session parksim-speed-3-loaded parksim yes term 3 "~" Space "~"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed (seed $seed)"
  exit 1
fi
echo "every replay showed the live session's last screen"
