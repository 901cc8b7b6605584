// SDL and the X connection beneath it, for the window display: SDL's
// initialisation and objects owned, and on X11 the connection the window
// waits on directly and names its title through.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// Owns SDL's initialisation; the last member to go, after window and bell.
class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() {
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  bool InitVideo() { return video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

 private:
  bool video_ = false;
};

// Starts SDL's video on a real display server and opens the resizable window
// there, at twice the 640 x 480 of a 4:3 picture (once on a small screen);
// nullptr with the reason in error.
WindowPtr OpenSdlWindow(SdlSession& session, const std::string& title, std::string& error);

struct _XDisplay;  // Xlib's connection, whose own name clashes with this system's Display

// The X connection of a window: waited on directly, because SDL's own wait
// carries on through signals and the program must see a Ctrl+C or a kill
// while it waits for a key. fd -1 on other display servers.
struct X11Connection {
  int fd = -1;
  _XDisplay* display = nullptr;
  unsigned long window = 0;
};

X11Connection FindX11Connection(SDL_Window* window);
// Waits up to waitMs (-1: without limit) for the display server to send
// something; false when a signal interrupted the wait. A lost connection
// sets fd to -1.
bool WaitForX11(X11Connection& x11, int64_t waitMs);
// Sets the window's UTF-8 name directly (nothing off X11): SDL converts the
// title through the C library's locale and, in the plain C locale, leaves out
// the UTF-8 name that window managers show when the title has more than
// ASCII ("schließt").
void SetX11Title(const X11Connection& x11, const std::string& utf8);
