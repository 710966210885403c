#include "x11_fullscreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <span>
#include <vector>

namespace screen::sdl {
namespace {

bool x_error = false;

int note_error(Display* /*display*/, XErrorEvent* /*error*/) {
  x_error = true;
  return 0;
}

// The values of the 32-bit property `name` of `window`, of type `type`; nothing when the
// window has none or is gone (a window manager that ended may leave its check window's
// name behind).
std::optional<std::vector<unsigned long>> property(Display* display, Window window, Atom name,
                                                   Atom type) {
  XSync(display, False);
  x_error = false;
  XErrorHandler previous = XSetErrorHandler(note_error);
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, name, 0, 4096, False, type, &actual_type,
                                        &actual_format, &count, &remaining, &data);
  XSync(display, False);
  XSetErrorHandler(previous);
  std::optional<std::vector<unsigned long>> values;
  if (status == Success && !x_error && actual_type == type && actual_format == 32) {
    // Xlib hands 32-bit values out as longs.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    const std::span<const unsigned long> all(longs, count);
    values.emplace(all.begin(), all.end());
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The window manager's check window: named on the root and naming itself, while it runs.
bool window_manager_runs(Display* display, Window root, Atom check) {
  const auto named = property(display, root, check, XA_WINDOW);
  if (!named || named->empty()) return false;
  const auto itself = property(display, named->front(), check, XA_WINDOW);
  return itself && !itself->empty() && itself->front() == named->front();
}

}  // namespace

bool window_manager_grants_fullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  if (!window_manager_runs(display, root,
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False))) {
    return false;
  }
  const auto supported =
      property(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM);
  if (!supported) return false;
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  for (const unsigned long atom : *supported) {
    if (atom == fullscreen) return true;
  }
  return false;
}

}  // namespace screen::sdl
