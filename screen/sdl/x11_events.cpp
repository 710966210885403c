/*
 * Looks for pending window events in SDL's queue, then Xlib's, then on the connection's socket.
 * sleep_until() makes the same check first, because events already read into either queue no
 * longer make the socket readable and the poll would sleep past them. Without an X display,
 * neither method touches a connection.
 */
#include "x11_events.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <thread>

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

bool X11EventCheck::sleep_until(std::chrono::steady_clock::time_point when, int also) const {
  if (display_ == nullptr) {
    std::this_thread::sleep_until(when);
    return true;
  }
  if (events_waiting()) return false;
  auto* display = static_cast<Display*>(display_);
  XFlush(display);  // what SDL buffered goes out before the sleep
  const auto left = when - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return true;
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  // Split into whole seconds and the rest: 2,500,000,000 ns becomes 2 s and 500,000,000 ns.
  const timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000),
                         static_cast<long>(nanoseconds % 1'000'000'000)};
  pollfd fds[2] = {{XConnectionNumber(display), POLLIN, 0}, {also, POLLIN, 0}};
  // Only 0 means the time ran out; an error, such as a signal's interruption, gives false before
  // `when`.
  return ppoll(fds, also >= 0 ? 2 : 1, &timeout, nullptr) == 0;
}

}  // namespace screen::sdl
