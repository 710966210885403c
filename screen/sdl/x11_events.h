#pragma once
// Whether SDL's event pump has anything to take, asked of the window's X connection without
// a round of reads. SDL_PollEvent reads the connection several times even when nothing came;
// at every frame point of an animation that is most of the window's cost between frames.

#include <SDL.h>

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

 private:
  void* display_ = nullptr;  // the Display, kept untyped so that Xlib's macros stay out
};

}  // namespace screen::sdl
