# Sourced by the tests that need a real window: starts a private Xvfb server
# on a free display number (which it reports itself), exports DISPLAY, and
# stops it when the test's shell exits. Exits 77 (skipped) without Xvfb.
#
# The server listens only on the abstract socket of its display number, which
# the kernel binds atomically: a socket file in /tmp/.X11-unix could be
# unlinked and replaced by another server started at the same time (parallel
# tests, other checkouts), or removed when that one ends, so that later
# clients of this test find no server.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
command -v xdpyinfo >/dev/null || { echo "FAIL: xdpyinfo is missing"; exit 1; }
xvfb_dir="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -nolisten unix \
  3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
xvfb_pid=$!
# The number is written, with its line end, once the server takes clients.
for _ in $(seq 100); do
  grep -q '^[0-9][0-9]*$' "$xvfb_dir/display" 2>/dev/null && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^[0-9][0-9]*$' "$xvfb_dir/display" 2>/dev/null; then
  echo "Xvfb did not start"; cat "$xvfb_dir/log"; kill "$xvfb_pid" 2>/dev/null; exit 1
fi
export DISPLAY=":$(head -n1 "$xvfb_dir/display")"
# A client must get through before the test starts its own.
xvfb_ready=""
for _ in $(seq 50); do
  if xdpyinfo >/dev/null 2>&1; then xvfb_ready=1; break; fi
  sleep 0.1
done
if [ -z "$xvfb_ready" ]; then
  echo "Xvfb on $DISPLAY takes no clients"; cat "$xvfb_dir/log"; kill "$xvfb_pid" 2>/dev/null; exit 1
fi
stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$xvfb_dir"
}
