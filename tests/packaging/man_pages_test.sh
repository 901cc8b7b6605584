#!/usr/bin/env bash
# The man pages of the build, in English and German, rendered by man as a
# reader sees them: each has its sections, and what they say of the folder
# Ctrl+F5 saves into and of the demand file's line ends is what the programs
# do (a picture taken in a window under a private Xvfb server, parksim reading
# a file whose lines end with LF alone).
#
# Usage: man_pages_test.sh BUILD_DIR
# Exit 77 (skipped) without man pages in the build (no help2man), or, after
# the other checks, without Xvfb for the window.
set -uo pipefail

build="${1:?build directory}"
bin="$build/bin"
pages="$build/packaging/man"
[ -f "$pages/randtest.1.gz" ] || { echo "no man pages in the build (help2man missing)"; exit 77; }
command -v man >/dev/null || { echo "FAIL: man is missing"; exit 1; }

work=$(mktemp -d)
program_pid=""
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  declare -F stop_xvfb >/dev/null && stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# The page as man shows it, on one line: words broken across lines of the
# page are whole again.
render() {
  MANWIDTH=2000 LC_ALL=C.UTF-8 man -l -E UTF-8 "$1" 2>"$work/man.err" | col -b | tr -s ' \n' '  '
  [ ! -s "$work/man.err" ] || fail "man -l $1: $(cat "$work/man.err")"
}

# Per language: the directory, the headings, the words of the keys and of the
# demand file's line ends, and the fallbacks of the pictures folder.
declare -A dir=([en]="$pages" [de]="$pages/de")
declare -A headings=(
  [en]="NAME SYNOPSIS DESCRIPTION OPTIONS KEYS|KEY SCRIPTS|ENVIRONMENT|FILES|EXIT STATUS|REPORTING BUGS|SEE ALSO"
  [de]="BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN TASTEN|TASTENSKRIPTE|UMGEBUNGSVARIABLEN|DATEIEN|RÜCKGABEWERT|FEHLER MELDEN|SIEHE AUCH")
declare -A key_words=([en]="Ctrl+C|Ctrl+Z|Ctrl+F5|80 x 24|80 x 23|{@N,MS}|{clock HH:MM:SS.hh}|{Close}|{Signal N}|kolvarin-lektion-NNN.txt"
  [de]="Strg+C|Strg+Z|Strg+F5|80 x 24|80 x 23|{@N,MS}|{clock HH:MM:SS.hh}|{Close}|{Signal N}|kolvarin-lektion-NNN.txt")
declare -A lf_alone=([en]="with LF alone" [de]="mit LF allein")
declare -A pictures_else=([en]="XDG_PICTURES_DIR, else the " [de]="XDG_PICTURES_DIR, sonst im ")
declare -A pictures_env_else=([en]="from user-dirs.dirs; else the " [de]="aus user-dirs.dirs; sonst das ")

# What a page names as the pictures folder without XDG_PICTURES_DIR: "cwd"
# or "home"; empty when it names none or two different ones.
fallback_of() {
  local text=$1 lang=$2 found="" phrase place
  for phrase in "${pictures_else[$lang]}" "${pictures_env_else[$lang]}"; do
    rest=${text#*"$phrase"}
    [ "$rest" != "$text" ] || { echo ""; return; }
    case $rest in
      "current directory"* | "aktuellen Verzeichnis"* | "aktuelle Verzeichnis"*) place=cwd ;;
      "home directory"* | "Home-Verzeichnis"*) place=home ;;
      *) place=unknown ;;
    esac
    if [ -n "$found" ] && [ "$found" != "$place" ]; then echo ""; return; fi
    found=$place
  done
  echo "$found"
}

declare -A rule
for lang in en de; do
  for page in randtest randmono parksim; do
    file="${dir[$lang]}/$page.1.gz"
    [ -e "$file" ] || { fail "no $lang man page $file"; continue; }
    text=$(render "$file")
    IFS='|' read -r -a want <<<"${headings[$lang]}"
    first=${want[0]}
    # The first four are single words: one line of the list.
    for heading in $first "${want[@]:1}"; do
      [[ " $text " == *" $heading "* ]] || fail "$lang $page: no section $heading"
    done
    for variable in KOLVARIN_PICTURES NO_COLOR ESCDELAY COLORTERM DISPLAY XDG_PICTURES_DIR XDG_DOCUMENTS_DIR; do
      [[ "$text" == *"$variable "* ]] || fail "$lang $page: $variable is not described"
    done
    IFS='|' read -r -a words <<<"${key_words[$lang]}"
    for word in "${words[@]}"; do
      [[ "$text" == *"$word"* ]] || fail "$lang $page: nothing on $word"
    done
    [[ "$text" != *unix2dos* ]] || fail "$lang $page: mentions unix2dos"
    place=$(fallback_of "$text" "$lang")
    [ -n "$place" ] && [ "$place" != unknown ] ||
      fail "$lang $page: Ctrl+F5's folder without XDG_PICTURES_DIR is not said, or said in two ways"
    rule[$lang.$page]=$place
    if [ "$page" = parksim ]; then
      [[ "$text" == *"${lf_alone[$lang]}"* ]] ||
        fail "$lang parksim: does not say that a line may end with LF alone"
    fi
  done
done
[ "${rule[en.randtest]:-}" = "${rule[de.randtest]:-}" ] && [ "${rule[en.randtest]:-}" = "${rule[en.parksim]:-}" ] ||
  fail "the pages name different folders for Ctrl+F5: ${rule[*]}"

# What parksim does with LF alone: the same list as with CR LF.
for ends in crlf lf; do
  mkdir -p "$work/$ends"
  if [ "$ends" = crlf ]; then eol=$'\r\n'; else eol=$'\n'; fi
  printf "10 20 30 40 0 5 3${eol}40 40 40 40 40 40 12${eol}1 2 3 4 5 6 7${eol}" >"$work/$ends/ka_lunt.dat"
  (cd "$work/$ends" && "$bin/parksim" --display=headless --clock=08:00:00.00 --printer=- --keys=D \
    >list.txt 2>err.txt) || fail "parksim with $ends lines: $(cat "$work/$ends/err.txt")"
done
grep -q 'Anzahl=   3 ' "$work/lf/list.txt" || fail "parksim read $(grep -o 'Anzahl= *[0-9]*' "$work/lf/list.txt" | head -1) users from LF lines, not 3"
cmp -s "$work/crlf/list.txt" "$work/lf/list.txt" || fail "the list from LF lines is not the list from CR LF lines"

# What Ctrl+F5 does, in a window: into the pictures folder of user-dirs.dirs,
# else where the pages say.
[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
export SDL_AUDIODRIVER=dummy

# picture_from NAME: randtest in a window with the home and directory of
# NAME; Ctrl+F5 once the title is drawn; prints where the picture went.
picture_from() {
  local home="$work/$1/home" cwd="$work/$1/cwd"
  (cd "$cwd" && exec env HOME="$home" XDG_CONFIG_HOME= "$bin/randtest" --display=window \
    >"$work/$1/stdout" 2>"$work/$1/stderr") &
  program_pid=$!
  local win=""
  for _ in $(seq 200); do
    win=$(xdotool search --name '^Kolvarin mit Zufallszahlen$' 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$win" ] || { fail "$1: no window: $(cat "$work/$1/stderr")"; return; }
  xdotool windowfocus --sync "$win"
  sleep 1
  xdotool key ctrl+F5
  local found=""
  for _ in $(seq 100); do
    found=$(cd "$work/$1" && find . -name 'kolvarin-*.png' | head -n1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
  echo "${found#./}"
}

mkdir -p "$work/named/home/.config" "$work/named/home/Bilder" "$work/named/cwd" \
  "$work/unnamed/home" "$work/unnamed/cwd"
# shellcheck disable=SC2016
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$work/named/home/.config/user-dirs.dirs"
where=$(picture_from named)
[ "$where" = home/Bilder/kolvarin-001.png ] ||
  fail "with XDG_PICTURES_DIR the picture went to '$where', not home/Bilder"
where=$(picture_from unnamed)
case ${rule[en.randtest]} in
  cwd) expected=cwd/kolvarin-001.png ;;
  home) expected=home/kolvarin-001.png ;;
esac
[ "$where" = "$expected" ] ||
  fail "without XDG_PICTURES_DIR the picture went to '$where'; the man pages say '$expected'"

[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo "man pages test passed"
