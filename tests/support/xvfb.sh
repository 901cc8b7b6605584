# Sourced by the tests that need a real window: starts a private Xvfb server
# on a free display number (which it reports itself), exports DISPLAY, and
# stops it when the test's shell exits. Exits 77 (skipped) without Xvfb.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
xvfb_dir="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$xvfb_dir/display" ] && break
  sleep 0.1
done
if [ ! -s "$xvfb_dir/display" ]; then
  echo "Xvfb did not start"; cat "$xvfb_dir/log"; exit 1
fi
export DISPLAY=":$(head -n1 "$xvfb_dir/display")"
stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$xvfb_dir"
}
