#!/usr/bin/env bash
# The project's everyday commands, each doing all the set-up first (the
# Debian packages only when one is missing):
#   tools/dev.sh run [randtest|randmono|parksim] [OPTIONS]   build and start a program
#                                                            (parksim in build/parksim-run)
#   tools/dev.sh check [CTEST OPTIONS]                       the fast loop: the plain build and
#                                                            its tests (no browser edition,
#                                                            fuzzing or sanitizers)
#   tools/dev.sh test                                        build and run every test
#   tools/dev.sh bench                                       build and run the benchmarks
#   tools/dev.sh package                                     build the Debian package
#   tools/dev.sh web [--build-only | --measure] [--port=N]   build the browser edition's site
#                                                            (build-web/site/) and serve it on
#                                                            http://127.0.0.1:8000/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

# A quick look (one dpkg query) first; apt-get only when a package is missing.
"$root/tools/install-deps.sh" --check >/dev/null || "$root/tools/install-deps.sh"

configure() {  # configure DIR [cmake options]
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() {  # build DIR [cmake options]
  configure "$@"
  cmake --build "$1" -j"$jobs"
}

# The browser edition: the native build's generators make the glyph tables
# and fonts, emscripten the programs, and the site is put together in
# build-web/site/.
build_web() {
  configure "$root/build"
  # The generators' output, and the native randmono for the launch page's picture.
  cmake --build "$root/build" -j"$jobs" --target kolvarin_chr_fonts kolvarin_glyph_tables randmono
  # Emscripten's optimising link finds its JavaScript tools (acorn) there.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  emcmake cmake -S "$root" -B "$root/build-web" -DKOLVARIN_WEB=ON -DCMAKE_BUILD_TYPE=Release \
    -DKOLVARIN_NATIVE_BUILD_DIR="$root/build" >/dev/null
  cmake --build "$root/build-web" -j"$jobs"
}

# The browser tests' driver, exactly as the lockfile pins it; it uses
# Debian's chromium and never downloads a browser.
install_web_driver() {
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

command="${1:-run}"
shift || true
case "$command" in
  run)
    program="randtest"
    if [ $# -gt 0 ] && [[ "$1" != -* ]]; then program="$1"; shift; fi
    # Only the program and the font files it reads at run time, not every
    # test and benchmark.
    configure "$root/build"
    cmake --build "$root/build" -j"$jobs" --target "$program" kolvarin_chr_fonts
    if [ "$program" = parksim ]; then
      # parksim reads ka_lunt.dat from the directory it is started in: this one
      # holds the example until the user puts a file of their own there, which
      # is never overwritten.
      run_dir="$root/build/parksim-run"
      mkdir -p "$run_dir"
      if [ ! -e "$run_dir/ka_lunt.dat" ]; then cp "$root/park/ka_lunt.dat" "$run_dir/"; fi
      cd "$run_dir"
    fi
    exec "$root/build/bin/$program" "$@"
    ;;
  check)
    build "$root/build"
    (cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 900 "$@")
    ;;
  test)
    build "$root/build"
    echo "== the browser edition"
    build_web
    install_web_driver
    echo "== tests"
    (cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 900)
    echo "== fuzzing"
    "$root/tools/fuzz.sh"
    echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    build "$root/build-sanitize" -DKOLVARIN_SANITIZE=ON -DKOLVARIN_BENCHMARKS=OFF
    (cd "$root/build-sanitize" && \
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=suppressions="$root/tools/lsan.supp":print_suppressions=0 \
      ctest --output-on-failure -j"$jobs" --timeout 1800 -LE no-sanitize)
    ;;
  bench)
    build "$root/build"
    exec "$root/build/bin/kolvarin_bench" "$@"
    ;;
  package)
    # CPack's DEB generator over the build tree's installation (packaging/).
    build "$root/build"
    (cd "$root/build" && cpack -G DEB)
    ls -t "$root"/build/kolvarin_*.deb | head -n 1
    ;;
  web)
    mode=serve
    port=8000
    for arg in "$@"; do
      case "$arg" in
        --build-only) mode=build ;;
        --measure) mode=measure ;;
        --port=*) port="${arg#--port=}" ;;
        *) echo "usage: tools/dev.sh web [--build-only | --measure] [--port=N]" >&2; exit 2 ;;
      esac
    done
    build_web
    site="$root/build-web/site"
    case "$mode" in
      build) echo "$site" ;;
      measure)
        install_web_driver
        exec node "$root/tests/web/measure.js" "$site"
        ;;
      serve) exec node "$root/tests/web/server.js" "$site" "$port" ;;
    esac
    ;;
  *)
    echo "usage: tools/dev.sh run [PROGRAM] [OPTIONS] | check [CTEST OPTIONS] | test | bench | package | web" >&2
    exit 2
    ;;
esac
