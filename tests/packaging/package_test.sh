#!/usr/bin/env bash
# The Debian package, made and used as a teacher's machine would: cpack -G DEB,
# lintian, desktop-file-validate and appstreamcli on what it holds; then
# apt-get install, every program run from an empty directory (parksim through
# its menu entry's command), the man pages in English and German found and
# rendered by man, apt-get remove, and nothing of it left.
#
# Installs into /usr, so it needs root (exit 77, skipped, otherwise) and a
# machine where kolvarin is not installed already. The package is removed
# again whatever happens.
#
# Environment: KOLVARIN_BUILD_DIR, KOLVARIN_VERSION, KOLVARIN_APPSTREAM_ID.
set -euo pipefail

build="${KOLVARIN_BUILD_DIR:?}"
version="${KOLVARIN_VERSION:?}"
appstream_id="${KOLVARIN_APPSTREAM_ID:?}"
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
# Another apt-get or dpkg (an upgrade, a second checkout's test) may hold the
# dpkg lock for a while: wait for it rather than fail at once.
apt_get() { apt-get -o DPkg::Lock::Timeout=600 "$@"; }

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
if dpkg-query -W -f='${Status}' kolvarin 2>/dev/null | grep -q "ok installed"; then
  skip "kolvarin is installed on this machine already; the test would remove it"
fi
for program in randtest randmono parksim; do
  [ ! -e "/usr/bin/$program" ] || skip "/usr/bin/$program exists and does not belong to the package"
done
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli apt-get man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

work="$(mktemp -d /tmp/kolvarin-package-test.XXXXXX)"
installed=0
cleanup() {
  local code=$?
  if [ "$installed" = 1 ] && dpkg-query -W -f='${Status}' kolvarin 2>/dev/null | grep -q "ok installed"; then
    echo "== removing the package after a failure"
    apt_get remove -y -qq kolvarin </dev/null >/dev/null || dpkg --remove kolvarin || true
  fi
  rm -rf "$work"
  exit "$code"
}
trap cleanup EXIT
chmod 755 "$work"  # apt reads the package as the user _apt

step "building the package"
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log") ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/cpack/kolvarin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single kolvarin_*.deb: ${debs[*]}"
deb="${debs[0]}"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "kolvarin_${version}_${arch}.deb" ] || fail "package file $(basename "$deb")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"

field() { dpkg-deb -f "$deb" "$1"; }
png_size() {  # width and height from the PNG's IHDR
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
[ "$(field Package)" = kolvarin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project $version"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ "$(field Recommends)" = cups-client ] || fail "Recommends: $(field Recommends)"
for lib in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  field Depends | grep -q "$lib" || fail "Depends lacks $lib: $(field Depends)"
done
field Description | grep -q randtest && field Description | grep -q randmono &&
  field Description | grep -q parksim || fail "the description names the three programs"

step "lintian"
lintian --display-info --fail-on error,warning "$deb" | tee "$work/lintian.txt" ||
  fail "lintian reports errors or warnings"
if grep -v '^I: ' "$work/lintian.txt" | grep -q .; then fail "lintian reports more than information"; fi

step "the package's files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktops=("$root"/usr/share/applications/*.desktop)
[ ${#desktops[@]} -eq 3 ] || fail "three desktop entries expected: ${desktops[*]}"
for name in randtest randmono parksim; do
  entry="$root/usr/share/applications/$name.desktop"
  [ -f "$entry" ] || fail "no $name.desktop"
  desktop-file-validate "$entry" || fail "desktop-file-validate $name.desktop"
  grep -qx 'Categories=Education;Math;' "$entry" || fail "$name.desktop: Categories"
  grep -q '^Name\[de\]=' "$entry" && grep -q '^Keywords=' "$entry" || fail "$name.desktop: Name[de], Keywords"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  for file in scalable/apps/$icon.svg 48x48/apps/$icon.png 256x256/apps/$icon.png; do
    [ -s "$root/usr/share/icons/hicolor/$file" ] || fail "$name: no icon $file"
  done
  for size in 48 256; do
    [ "$(png_size "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")" = "$size $size" ] ||
      fail "$icon.png is not $size pixels"
  done
done
metainfo="$root/usr/share/metainfo/$appstream_id.metainfo.xml"
[ -f "$metainfo" ] || fail "no $appstream_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
# The English pages, and the German ones beside them under the German locale's
# directory, each with its section headings in its language.
for man_dir in man1 de/man1; do
  case $man_dir in
    man1) name_heading=NAME ;;
    *) name_heading=BEZEICHNUNG ;;
  esac
  for page in randtest parksim; do
    file="$root/usr/share/man/$man_dir/$page.1.gz"
    zcat "$file" | grep -q "^\.TH .*\"$page $version\"" ||
      fail "the man page $man_dir/$page does not carry version $version"
    zcat "$file" | grep -qx "\.SH $name_heading" || fail "$man_dir/$page.1.gz has no section $name_heading"
  done
  [ "$(readlink "$root/usr/share/man/$man_dir/randmono.1.gz")" = randtest.1.gz ] || fail "$man_dir/randmono.1.gz"
done
changelog_version="$(zcat "$root/usr/share/doc/kolvarin/changelog.gz" | sed -n '1s/^kolvarin (\([^)]*\)).*/\1/p')"
[ "$changelog_version" = "$version" ] || fail "the changelog's top entry is $changelog_version, not $version"
head -1 "$root/usr/share/doc/kolvarin/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
for source in fonts-pc hershey-fonts-data CC-BY-SA-4.0 hershey-license; do
  grep -q "$source" "$root/usr/share/doc/kolvarin/copyright" || fail "copyright does not name $source"
done

step "installing"
# What exists before the package comes: it must be all that is left after it.
dpkg-deb -c "$deb" | awk '{ print substr($0, index($0, "./") + 1) }' | sed 's| -> .*||; s|/$||' |
  grep -v '^$' >"$work/paths"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/paths" >"$work/existing-before"
installed=1
apt_get install -y -qq --no-install-recommends "$deb" </dev/null >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
dpkg-query -W -f='${Status} ${Version}\n' kolvarin | grep -q "install ok installed $version" ||
  fail "not installed"

step "running the installed programs"
home="$work/home"
mkdir -p "$home"
clean_env=(env -i "HOME=$home" "PATH=/usr/bin:/bin" "LC_ALL=C.UTF-8")
for program in randtest randmono; do
  [ "$("${clean_env[@]}" sh -c "command -v $program")" = "/usr/bin/$program" ] ||
    fail "$program is not /usr/bin/$program"
  "${clean_env[@]}" "$program" --version | grep -q "$version" || fail "$program --version"
  dir="$work/run-$program"
  mkdir "$dir"
  # Past the title (its snapshot shows the stroked fonts of the data
  # directory), then Quit/Ende from the main menu.
  (cd "$dir" && "${clean_env[@]}" "$program" --display=headless \
     --keys='{wait 3000}{snap}x{snap}Q' >"$work/$program.out" 2>&1) ||
    { cat "$work/$program.out"; fail "$program did not end with 0"; }
  grep -q 'font 2 .*"KOLVARIN"' "$dir/snap-001.txt" ||
    { cat "$dir/snap-001.txt"; fail "$program did not find its fonts in /usr/share/kolvarin"; }
  grep -q 'HAUPTMENÜ' "$dir/snap-002.txt" || fail "$program: no main menu"
  [ "$(ls "$dir" | sort | tr '\n' ' ')" = "snap-001.png snap-001.txt snap-002.png snap-002.txt " ] ||
    fail "$program wrote more than its snapshots: $(ls "$dir")"
done

# parksim without its menu entry behaves as always: no ka_lunt.dat here.
mkdir "$work/run-parksim"
set +e
(cd "$work/run-parksim" && "${clean_env[@]}" parksim --display=headless --keys=S >"$work/parksim.out" 2>&1)
code=$?
set -e
[ "$code" -eq 2 ] && grep -q "Runtime error 2 at ReadDemandFile." "$work/parksim.out" ||
  { cat "$work/parksim.out"; fail "parksim without ka_lunt.dat: exit $code"; }
[ -z "$(ls -A "$work/run-parksim")" ] || fail "parksim wrote into its directory"
[ -z "$(ls -A "$home")" ] || fail "parksim wrote into the home directory"

# The menu entry's command, as the desktop would start it without a file
# (the field code %f dropped).
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/parksim.desktop)"
exec_line="${exec_line% %f}"
read -r -a menu_command <<<"$exec_line"
example=/usr/share/kolvarin/ka_lunt.dat

# A documents folder of the user's configuration, made as xdg-user-dirs-update
# makes it.
mkdir -p "$home/.config" "$home/Dokumente"
echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$home/.config/user-dirs.dirs"
(cd / && "${clean_env[@]}" "${menu_command[@]}" --display=headless --keys=D --printer=- \
   >"$work/list.txt" 2>"$work/menu.err") || { cat "$work/menu.err"; fail "the menu's parksim"; }
cmp -s "$home/Dokumente/Parkplatz/ka_lunt.dat" "$example" || fail "no example in ~/Dokumente/Parkplatz"
[ "$(grep -c 'Anzahl=  20 zufr=' "$work/list.txt")" -eq 6 ] ||
  { cat "$work/list.txt"; fail "the weekly list on standard output"; }
# The user's own file is never replaced; the list on the screen reads it.
printf '40 40 40 40 40 40 1\r\n' >"$home/Dokumente/Parkplatz/ka_lunt.dat"
mkdir "$work/snaps"
(cd / && "${clean_env[@]}" "${menu_command[@]}" --display=headless --keys=S --snap-at-exit \
   --snap-dir="$work/snaps" >/dev/null 2>"$work/menu.err") || { cat "$work/menu.err"; fail "the menu's parksim, S"; }
[ "$(cat "$home/Dokumente/Parkplatz/ka_lunt.dat")" = "$(printf '40 40 40 40 40 40 1\r')" ] ||
  fail "the user's ka_lunt.dat was replaced"
grep -q 'Anzahl=   1 zufr=' "$work/snaps/snap-001.txt" ||
  { cat "$work/snaps/snap-001.txt"; fail "the list on the screen does not read the user's file"; }
# Without a documents folder: ~/Parkplatz.
rm -rf "$home/.config"
(cd / && "${clean_env[@]}" "${menu_command[@]}" --display=headless --keys=D --printer=- \
   >"$work/list2.txt" 2>"$work/menu.err") || { cat "$work/menu.err"; fail "the menu's parksim without documents folder"; }
cmp -s "$home/Parkplatz/ka_lunt.dat" "$example" || fail "no example in ~/Parkplatz"
# The user edits it; a documents folder without a Parkplatz comes later: the
# menu's parksim stays with ~/Parkplatz.
printf '40 40 40 40 40 40 1\r\n' >"$home/Parkplatz/ka_lunt.dat"
rm -rf "$home/Dokumente/Parkplatz"
mkdir -p "$home/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$home/.config/user-dirs.dirs"
(cd / && "${clean_env[@]}" "${menu_command[@]}" --display=headless --keys=D --printer=- \
   >"$work/list3.txt" 2>"$work/menu.err") || { cat "$work/menu.err"; fail "the menu's parksim after a documents folder came"; }
grep -q 'Anzahl=   1 zufr=' "$work/list3.txt" || { cat "$work/list3.txt"; fail "the menu's parksim did not read ~/Parkplatz"; }
[ ! -e "$home/Dokumente/Parkplatz" ] || fail "a second Parkplatz was made in the documents folder"

step "man pages"
for page in randtest randmono parksim; do
  found="$(man -w "$page")" || fail "man -w $page"
  echo "$page: $found"
done
[ "$(man -w randtest)" = /usr/share/man/man1/randtest.1.gz ] || fail "man -w randtest"
# man takes the German page in a German locale, the English one otherwise.
[ "$(LC_ALL=C.UTF-8 man -L de -w randtest)" = /usr/share/man/de/man1/randtest.1.gz ] ||
  fail "man -L de -w randtest: $(LC_ALL=C.UTF-8 man -L de -w randtest 2>&1)"
[ "$(LC_ALL=C.UTF-8 man -L en -w parksim)" = /usr/share/man/man1/parksim.1.gz ] || fail "man -L en -w parksim"
# Both render without a complaint of the formatter, in their language.
for file in /usr/share/man/man1/randtest.1.gz /usr/share/man/man1/parksim.1.gz \
  /usr/share/man/de/man1/randtest.1.gz /usr/share/man/de/man1/parksim.1.gz; do
  rendered="$(MANWIDTH=100 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$file" 2>"$work/man.err")" ||
    fail "man -l $file"
  [ ! -s "$work/man.err" ] || fail "man -l $file: $(cat "$work/man.err")"
  case $file in
    */de/*) words=(BEZEICHNUNG UMGEBUNGSVARIABLEN TASTENSKRIPTE Bilderordner) ;;
    *) words=(NAME ENVIRONMENT "KEY SCRIPTS" "pictures folder") ;;
  esac
  for word in "${words[@]}"; do
    grep -q "$word" <<<"$rendered" || fail "man -l $file does not show $word"
  done
done

step "removing"
apt_get remove -y -qq kolvarin </dev/null >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
status="$(dpkg-query -W -f='${Status}' kolvarin 2>/dev/null || true)"
case "$status" in
  "" | "unknown ok not-installed" | "deinstall ok not-installed") ;;
  *) fail "after apt-get remove the package is '$status'" ;;
esac
left=()
while read -r path; do
  if { [ -e "$path" ] || [ -L "$path" ]; } && ! grep -qxF "$path" "$work/existing-before"; then
    left+=("$path")
  fi
done <"$work/paths"
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
stray="$(find /usr -path /usr/local -prune -o \( -name '*kolvarin*' -o -name 'randtest*' -o -name 'randmono*' -o -name 'parksim*' \) -print 2>/dev/null | head -20)"
[ -z "$stray" ] || fail "left under /usr: $stray"
echo "package test passed"
