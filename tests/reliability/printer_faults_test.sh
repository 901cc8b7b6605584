#!/usr/bin/env bash
# Printer faults end parksim with a runtime error of 150 and above, after the
# message, never silently and never by a signal:
#   lp missing, lp exiting non-zero, lp dying before it has read the list,
#   a read-only device for --printer.
set -euo pipefail
bin="${KOLVARIN_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
printf '10 20 30 40 0 5 3\r\n40 40 40 40 40 40 12\r\n' > "$work/ka_lunt.dat"
chmod 644 "$work/ka_lunt.dat"
mkdir -p "$work/no-lp" "$work/lp-fails" "$work/lp-dies"
printf '#!/bin/sh\necho "lp: Error - The printer or class does not exist." >&2\nexit 1\n' > "$work/lp-fails/lp"
# Ends at once, before it has read a byte of the list.
printf '#!/bin/sh\nexec 0<&-\nkill -9 $$\n' > "$work/lp-dies/lp"
chmod 755 "$work/lp-fails/lp" "$work/lp-dies/lp"
printf 'old\n' > "$work/read-only"
chmod 444 "$work/read-only"

# As root, the read-only device is tried as an ordinary user, for whom the
# file's mode holds.
# The program is copied where that user may run it.
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
cp "$bin/parksim" "$work/parksim"
chmod 755 "$work/parksim"

failures=0
check() {  # NAME PATH_PREFIX RUNNER... -- ARGS...
  local name="$1" path_prefix="$2"
  shift 2
  local runner=()
  while [ "$1" != "--" ]; do runner+=("$1"); shift; done
  shift
  local code=0
  (cd "$work" && PATH="$path_prefix:/usr/bin:/bin" "${runner[@]}" "$work/parksim" --display=headless \
     --keys=D "$@" >"$work/out" 2>"$work/err") || code=$?
  if [ "$code" -lt 150 ] || [ "$code" -gt 255 ] || [ "$code" -eq 255 ]; then
    echo "FAIL $name: exit code $code"; cat "$work/err"; failures=$((failures + 1))
  elif ! grep -q "^Runtime error $code at PrintWeekList\.$" "$work/err"; then
    echo "FAIL $name: no runtime error message"; cat "$work/err"; failures=$((failures + 1))
  else
    echo "ok   $name: $(tail -1 "$work/err")"
  fi
}

check "lp missing" "$work/no-lp" env -- 
check "lp exits non-zero" "$work/lp-fails" env --
check "lp dies before reading the list" "$work/lp-dies" env --
check "a read-only device" "$work/no-lp" "${as_user[@]}" env -- "--printer=$work/read-only"
if [ "$(cat "$work/read-only")" != "old" ]; then echo "FAIL the read-only file was changed"; failures=$((failures + 1)); fi
[ "$failures" -eq 0 ] || exit 1
echo "every printer fault ends with a runtime error"
