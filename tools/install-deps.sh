#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (Debian 12), the
# missing ones only. tools/install-deps.sh --check: exit 1 when one is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libx11-dev libpng-dev libfreetype-dev libchafa-dev libncurses-dev
  fonts-pc hershey-fonts-data
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool x11-apps x11-utils x11-xkb-utils imagemagick python3 tmux
  shared-mime-info libglib2.0-bin
  cups cups-client cups-bsd gettext
  hyperfine time
  help2man librsvg2-bin dpkg-dev lintian desktop-file-utils appstream man-db
  emscripten chromium
)
# Node and npm for the browser edition's build and tests: Debian's, unless a
# Node (with its npm) is installed already.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

# One query for the whole list: a check that costs nothing when all is there.
# With --check, only says (by the exit code) whether something is missing.
installed="$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null |
  awk '$2 == "ii" { print $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "${1:-}" = --check ]; then
  echo "Missing packages: ${missing[*]}"
  exit 1
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get (an upgrade, a second checkout's set-up) may hold the dpkg
# lock: wait for it rather than fail at once.
apt_options=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${apt_options[@]}" update -qq
$sudo apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "${missing[@]}"
