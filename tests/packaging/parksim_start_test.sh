#!/usr/bin/env bash
# The menu entry's start script (packaging/parksim-start.in) with a stand-in
# for parksim that reports where it was started: in a temporary home, from an
# empty one to one whose user has a folder of their own, before and after the
# documents folder comes into being. Needs no installation.
#
# Usage: parksim_start_test.sh SOURCE_DIR
set -euo pipefail

source_dir="${1:?source directory}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0

# The script as the package configures it, with the stand-in and an example.
printf '10 20 30 40 0 5 3\r\n' >"$work/example.dat"
cat >"$work/parksim" <<'STANDIN'
#!/bin/sh
pwd -P >"$PARKSIM_REPORT"
printf '%s\n' "$@" >>"$PARKSIM_REPORT"
STANDIN
chmod +x "$work/parksim"
sed -e "s|@KOLVARIN_EXAMPLE@|$work/example.dat|" -e "s|@KOLVARIN_PARKSIM@|$work/parksim|" \
  "$source_dir/packaging/parksim-start.in" >"$work/parksim-start"
chmod +x "$work/parksim-start"
grep -q @KOLVARIN "$work/parksim-start" && fail "a placeholder is left in the start script"

# With xdg-user-dir (when the machine has it) and without, where the script
# reads user-dirs.dirs itself: the same answers.
path_with="/usr/bin:/bin"
path_without="$work/tools"
mkdir "$path_without"
for tool in sh sed tail mkdir cp pwd printf cat; do
  found="$(command -v "$tool")" && ln -s "$found" "$path_without/$tool"
done

# run NAME PATH SETUP: a fresh home prepared by the shell code SETUP, the
# script started from / with two options; sets ran_in to the folder parksim
# ran in, relative to the home.
run() {
  local name=$1 path=$2 setup=$3
  home="$work/$name.home"
  rm -rf "$home"
  mkdir -p "$home"
  (cd "$home" && eval "$setup")
  local report="$work/$name.report"
  rm -f "$report"
  (cd / && env -i "HOME=$home" "PATH=$path" "PARKSIM_REPORT=$report" \
    /bin/sh "$work/parksim-start" --display=headless --keys=S) ||
    { fail "$name: the script failed"; ran_in=""; return; }
  ran_in="$(sed -n 1p "$report")"
  ran_in="${ran_in#"$(cd "$home" && pwd -P)"/}"
  [ "$(sed -n '2,$p' "$report" | tr '\n' ' ')" = "--display=headless --keys=S " ] ||
    fail "$name: the options did not reach parksim: $(cat "$report")"
}

documents='mkdir -p .config Dokumente; echo "XDG_DOCUMENTS_DIR=\"\$HOME/Dokumente\"" >.config/user-dirs.dirs'
edited='mkdir -p Parkplatz; printf "40 40 40 40 40 40 1\r\n" >Parkplatz/ka_lunt.dat'
edited_in_documents='mkdir -p Dokumente/Parkplatz; printf "40 40 40 40 40 40 1\r\n" >Dokumente/Parkplatz/ka_lunt.dat'
example_in_documents='mkdir -p Dokumente/Parkplatz; cp "$work/example.dat" Dokumente/Parkplatz/ka_lunt.dat'

# NAME | SETUP | the folder parksim runs in | what its ka_lunt.dat holds | what
# else must (+) or must not (-) exist afterwards
cases=(
  "fresh home|:|Parkplatz|example|-Dokumente"
  "fresh home with a documents folder|$documents|Dokumente/Parkplatz|example|-Parkplatz"
  "own file, no documents folder|$edited|Parkplatz|edited|-Dokumente"
  "own file, then a documents folder|$edited; $documents|Parkplatz|edited|-Dokumente/Parkplatz"
  "own file, and an earlier script's example in the documents folder|$edited; $documents; $example_in_documents|Parkplatz|edited|+Dokumente/Parkplatz/ka_lunt.dat"
  "an empty Parkplatz, then a documents folder|mkdir Parkplatz; $documents|Dokumente/Parkplatz|example|+Parkplatz"
  "own file in the documents folder|$documents; $edited_in_documents|Dokumente/Parkplatz|edited|-Parkplatz"
  "a documents folder named but missing|mkdir -p .config; echo 'XDG_DOCUMENTS_DIR=\"\$HOME/Missing\"' >.config/user-dirs.dirs|Parkplatz|example|-Missing/Parkplatz"
  "a dangling link as the demand file|$documents; mkdir -p Dokumente/Parkplatz; ln -s nowhere Dokumente/Parkplatz/ka_lunt.dat|Dokumente/Parkplatz|link|-Parkplatz"
)

for tools in with without; do
  path_var="path_$tools"
  [ "$tools" = with ] && ! [ -x /usr/bin/xdg-user-dir ] && continue
  for entry in "${cases[@]}"; do
    IFS='|' read -r name setup folder content other <<<"$entry"
    label="$name ($tools xdg-user-dir)"
    run "case" "${!path_var}" "$setup"
    [ "$ran_in" = "$folder" ] || fail "$label: parksim ran in '$ran_in', not '$folder'"
    file="$home/$folder/ka_lunt.dat"
    case $content in
      example) cmp -s "$file" "$work/example.dat" || fail "$label: $folder/ka_lunt.dat is not the example" ;;
      edited) [ "$(cat "$file")" = "$(printf '40 40 40 40 40 40 1\r')" ] ||
        fail "$label: the user's $folder/ka_lunt.dat was replaced" ;;
      link) [ -L "$file" ] && [ "$(readlink "$file")" = nowhere ] ||
        fail "$label: the link $folder/ka_lunt.dat was replaced" ;;
    esac
    case $other in
      +*) [ -e "$home/${other#+}" ] || fail "$label: ${other#+} is gone" ;;
      -*) [ ! -e "$home/${other#-}" ] || fail "$label: ${other#-} was made" ;;
    esac
  done
done

# No home: a message, and parksim is not started.
if env -i PATH=/usr/bin:/bin PARKSIM_REPORT="$work/nohome" /bin/sh "$work/parksim-start" 2>"$work/err"; then
  fail "without HOME the script went on"
fi
grep -q "HOME is not set" "$work/err" || fail "without HOME: $(cat "$work/err")"
[ ! -e "$work/nohome" ] || fail "without HOME parksim was started"

[ "$failed" = 0 ] && echo "parksim-start test passed"
exit "$failed"
