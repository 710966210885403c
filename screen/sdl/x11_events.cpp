#include "x11_events.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace screen::sdl {

X11EventCheck::X11EventCheck(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
  }
}

bool X11EventCheck::events_waiting() const {
  if (display_ == nullptr) return true;
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  auto* display = static_cast<Display*>(display_);
  if (XEventsQueued(display, QueuedAlready) > 0) return true;  // read already, not yet taken
  pollfd connection{XConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, 0) != 0;  // readable, or broken: the pump reports that
}

}  // namespace screen::sdl
