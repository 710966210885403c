#pragma once
// Whether SDL's event pump has anything to take, asked of the window's X connection without
// a round of reads. SDL_PollEvent reads the connection several times even when nothing came;
// at every frame point of an animation that is most of the window's cost between frames.

#include <SDL.h>

#include <chrono>

namespace screen::sdl {

class X11EventCheck {
 public:
  // For `window`'s X display; on any other window system there is nothing to ask, and
  // events_waiting() is always true.
  explicit X11EventCheck(SDL_Window* window);

  // True when Xlib holds events read already, when the X connection is readable, when SDL's
  // own queue holds an event, or when no X display is known. Events that a call waiting
  // for a reply took in are not all seen here: after such calls, take SDL's events anyway.
  bool events_waiting() const;
  // Whether sleep_until() wakes for events: only on X.
  bool can_wait() const { return display_ != nullptr; }
  // Sleeps until `when`, or until events may be waiting or `also` (a descriptor, or -1) is
  // readable; true when `when` came first. Without an X display it sleeps the whole time.
  bool sleep_until(std::chrono::steady_clock::time_point when, int also) const;

 private:
  void* display_ = nullptr;  // the Display, kept untyped so that Xlib's macros stay out
};

}  // namespace screen::sdl
