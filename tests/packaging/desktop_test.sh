#!/bin/bash
# The desktop entries and the AppStream metainfo as the build writes them:
# valid for desktop-file-validate and appstreamcli, and in both languages,
# the English defaults with a German translation of every text.
# Arguments: the build's desktop entry directory and its metainfo file.
set -u
desktop_dir=$1
metainfo=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in randtest randmono parksim; do
  entry="$desktop_dir/$name.desktop"
  if [ "$name" = parksim ]; then
    # Its start script's path is filled in at install time.
    sed 's|@KOLVARIN_PARKSIM_START@|/usr/libexec/kolvarin/parksim-start|' \
      "$desktop_dir/parksim.desktop.in" > "$work/parksim.desktop"
    entry="$work/parksim.desktop"
  fi
  [ -f "$entry" ] || { fail "no $name.desktop"; continue; }
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $name.desktop: $out"
  [ -z "$out" ] || fail "desktop-file-validate $name.desktop: $out"
  for key in Name GenericName Comment Keywords; do
    default=$(sed -n "s/^$key=//p" "$entry")
    german=$(sed -n "s/^$key\[de\]=//p" "$entry")
    [ -n "$default" ] || fail "$name.desktop: no $key"
    [ -n "$german" ] || fail "$name.desktop: no $key[de]"
    [ "$default" != "$german" ] || fail "$name.desktop: $key[de] is the English \"$default\""
  done
done

[ -f "$metainfo" ] || { echo "FAIL: no $metainfo" >&2; exit 1; }
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
# Every text a software centre shows has its German beside it.
for element in name summary developer_name p li caption keyword; do
  english=$(grep -c "<$element>" "$metainfo")
  german=$(grep -c "<$element xml:lang=\"de\">" "$metainfo")
  [ "$english" -gt 0 ] || fail "metainfo: no <$element>"
  [ "$english" -eq "$german" ] || fail "metainfo: $english <$element>, $german of them in German"
done
grep -q '<p xml:lang="de">Drei kleine Programme' "$metainfo" || fail "metainfo: the German description"

[ "$failures" -eq 0 ] || exit 1
echo "desktop entries and metainfo: valid, in English and German"
