#pragma once
// The window's real time: the steady clock, with a sleep that wakes as soon as the window's X
// connection has events or a stop signal came. The runtime then passes the frame points where
// nothing changes without sleeping at each, and sleeps once until the next change is due:
// through a pause the window wakes once, and still takes a key at once.

#include "screen/time_source.h"
#include "x11_events.h"

namespace screen::sdl {

class WindowTimeSource final : public TimeSource {
 public:
  // Wakes for the events `events` sees from now on (until then, and on Wayland, it sleeps
  // the whole time).
  void watch(const X11EventCheck* events) { events_ = events; }

  Clock::time_point now() override { return Clock::now(); }
  void sleep_until(Clock::time_point when) override;
  bool sleep_until_input(Clock::time_point when) override;
  bool wakes_for_input() const override { return events_ != nullptr && events_->can_wait(); }

 private:
  const X11EventCheck* events_ = nullptr;
};

}  // namespace screen::sdl
