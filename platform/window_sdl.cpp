#include "platform/window_sdl.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

// The window starts at twice the 640 x 480 size of a 4:3 monitor picture.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
constexpr int kDefaultScale = 2;

}  // namespace

WindowPtr OpenSdlWindow(SdlSession& session, const std::string& title, std::string& error) {
  // The program's own signal handling stays as it is; SDL would turn Ctrl+C on
  // the terminal into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Waiting for a key is no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Only a real display server: SDL would otherwise fall back to an offscreen
  // driver and "show" the window nowhere. SDL_VIDEODRIVER still overrides this.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
  if (!session.InitVideo()) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool unset = (x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0);
    error = std::string("no display server reachable (") +
            (unset ? "DISPLAY is not set" : SDL_GetError()) + ")";
    return nullptr;
  }

  // Twice the 4:3 base size, or once when the screen is too small for that.
  int scale = kDefaultScale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (kBaseWidth * scale > usable.w || kBaseHeight * scale > usable.h)) --scale;
  }
  WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kBaseWidth * scale, kBaseHeight * scale, SDL_WINDOW_RESIZABLE));
  if (!window) {
    error = std::string("the window could not be created: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window.get(), kBaseWidth / 2, kBaseHeight / 2);
  // On X11 the window's pixels go straight to the server (shared memory where
  // it can), so a blink sends the cursor's cell alone; SDL would otherwise put
  // them in a texture and redraw all of the window for it. Elsewhere SDL's
  // choice stands.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_GetWindowSurface(window.get()) == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  return window;
}

X11Connection FindX11Connection(SDL_Window* window) {
  X11Connection x11;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x11.fd = ConnectionNumber(info.info.x11.display);
    x11.display = info.info.x11.display;
    x11.window = info.info.x11.window;
  }
  return x11;
}

bool WaitForX11(X11Connection& x11, int64_t waitMs) {
  pollfd connection{x11.fd, POLLIN, 0};
  const int ready = poll(&connection, 1, static_cast<int>(std::min<int64_t>(waitMs, 1 << 30)));
  if (ready < 0) return errno != EINTR;
  if (ready > 0 && (connection.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // A lost connection stays readable; SDL's own wait reports it from now on.
    x11.fd = -1;
  }
  return true;
}

void SetX11Title(const X11Connection& x11, const std::string& utf8) {
  if (x11.display == nullptr) return;
  const Atom name = XInternAtom(x11.display, "_NET_WM_NAME", False);
  const Atom type = XInternAtom(x11.display, "UTF8_STRING", False);
  XChangeProperty(x11.display, x11.window, name, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  XFlush(x11.display);
}
