#!/usr/bin/env bash
# The lesson file type as a desktop sees it: the package's MIME description
# and desktop entries installed into a private data directory, then files
# typed by the desktop's own tools. A lesson recorded by a program is that
# program's lesson type whatever its name (Ctrl+F7's kolvarin-lektion-NNN.txt,
# another name ending .txt, no ending at all), a text file stays text/plain
# (also under a lesson's file name), and each lesson type opens the program
# that recorded it, given the file.
#
# Exit 77 (skipped) when shared-mime-info's, GLib's or the desktop file
# tools are missing.
set -uo pipefail
bin=${KOLVARIN_BIN_DIR:?}
source_dir=${KOLVARIN_SOURCE_DIR:?}
# The desktop entries as the build writes them (their translations merged in).
desktop_dir=${1:?usage: lesson_mime_test.sh DESKTOP_DIR}
for tool in update-mime-database update-desktop-database gio; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The system's types (text/plain among them) stay in XDG_DATA_DIRS; ours
# come first, as a package's would in /usr/share.
data=$work/data
mkdir -p "$data/mime/packages" "$data/applications"
cp "$source_dir/packaging/mime/kolvarin-lesson.xml" "$data/mime/packages/"
update-mime-database "$data/mime" >/dev/null 2>&1 || { fail "update-mime-database refused the description"; }
cp "$desktop_dir/randtest.desktop" "$desktop_dir/randmono.desktop" "$data/applications/"
sed 's|@KOLVARIN_PARKSIM_START@|parksim-start|' "$desktop_dir/parksim.desktop.in" \
  >"$data/applications/parksim.desktop"
# The index of the entries' types, as the package's trigger makes it.
update-desktop-database "$data/applications" || fail "update-desktop-database refused the entries"
# An entry counts only when its command is found.
mkdir -p "$work/path"
printf '#!/bin/sh\n' >"$work/path/parksim-start"
chmod +x "$work/path/parksim-start"
export PATH=$bin:$work/path:$PATH
export XDG_DATA_HOME=$data XDG_CONFIG_HOME=$work/config HOME=$work
export XDG_DATA_DIRS=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}

type_of() {
  gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'
}

# Real recordings: a few keys of each program, headless.
cp "$source_dir/park/ka_lunt.dat" "$work/"
for program in randtest randmono parksim; do
  keys=' q'
  [ "$program" = parksim ] && keys='{Esc}'
  (cd "$work" && "$bin/$program" --display=headless --clock=08:00:00.00 --keys="$keys" \
    --record="$work/$program.rec" >/dev/null 2>&1)
  [ -s "$work/$program.rec" ] || { fail "$program recorded nothing"; continue; }
  head -c 12 "$work/$program.rec" | grep -q '^{# kolvarin' || fail "$program: not a lesson"
done

# FILE-NAME SOURCE EXPECTED-TYPE
while read -r name source expected; do
  case $source in
    text) printf 'Notizen zur Stunde\nWürfel: 6 6 6\n' >"$work/$name" ;;
    *) cp "$work/$source.rec" "$work/$name" 2>/dev/null || continue ;;
  esac
  got=$(type_of "$work/$name")
  [ "$got" = "$expected" ] || fail "$name ($source): $got, not $expected"
done <<'EOF'
kolvarin-lektion-001.txt randtest application/x-kolvarin-lesson-randtest
kolvarin-lektion-017.txt parksim application/x-kolvarin-lesson-parksim
Stunde-Poker.txt randmono application/x-kolvarin-lesson-randmono
zufall.TXT randtest application/x-kolvarin-lesson-randtest
parkplatz parksim application/x-kolvarin-lesson-parksim
notizen.txt text text/plain
kolvarin-lektion-002.txt text text/plain
EOF

# Each program's lesson type opens its own program with the file.
while read -r type entry program; do
  got=$(LANGUAGE= LC_ALL=C.UTF-8 gio mime "$type" 2>/dev/null | sed -n 's/^Default application for .*: //p')
  [ "$got" = "$entry" ] || fail "$type opens '$got', not $entry"
  exec_line=$(sed -n 's/^Exec=//p' "$data/applications/$entry")
  case $exec_line in
    "$program %f") ;;
    *) fail "$entry: Exec=$exec_line does not hand the file to $program" ;;
  esac
done <<'EOF'
application/x-kolvarin-lesson-randtest randtest.desktop randtest
application/x-kolvarin-lesson-randmono randmono.desktop randmono
application/x-kolvarin-lesson-parksim parksim.desktop parksim-start
application/x-kolvarin-lesson randtest.desktop randtest
EOF

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every lesson is its program's type and opens it"
