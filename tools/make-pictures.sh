#!/usr/bin/env bash
# Makes the README's pictures from the programs' own snapshots.
# Each line of tools/pictures/*.list is: NAME<TAB>PROGRAM<TAB>KEYS[<TAB>OPTIONS]
# The first {snap} of KEYS becomes docs/images/NAME.png. Lines starting with
# "#" are comments. Run after a build (tools/dev.sh test or run builds one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${KOLVARIN_BIN_DIR:-$root/build/bin}"
out="$root/docs/images"
mkdir -p "$out"
for list in "$root"/tools/pictures/*.list; do
  [ -e "$list" ] || continue
  while IFS=$'\t' read -r name program keys options; do
    [ -z "$name" ] && continue
    case "$name" in \#*) continue ;; esac
    work="$(mktemp -d)"
    if [ -d "$root/tools/pictures/files" ]; then cp -r "$root/tools/pictures/files/." "$work/"; fi
    # shellcheck disable=SC2086
    (cd "$work" && "$bin/$program" --display=headless --clock=00:00:00.00 --snap-dir="$work" \
        --keys="$keys" ${options:-} >/dev/null 2>&1) || true
    if [ -f "$work/snap-001.png" ]; then
      cp "$work/snap-001.png" "$out/$name.png"
      echo "docs/images/$name.png"
    else
      echo "no snapshot for $name" >&2
    fi
    rm -rf "$work"
  done < "$list"
done
