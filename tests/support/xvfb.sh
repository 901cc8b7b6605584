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

# What a window manager sends when the window's close button is pressed.
send_close() {
  python3 - "$1" <<'PY'
import ctypes, sys
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = xlib.XOpenDisplay(None)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
xlib.XFlush(display)
xlib.XCloseDisplay(display)
PY
}
