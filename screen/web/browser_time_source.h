#pragma once
// Real time in the browser, for the pacing clock. Sleeping yields to the browser rather than
// blocking it, so the page keeps drawing and taking keys while the lesson paces itself; input
// ends a sleep, so that through a pause the browser wakes once and still takes a key at once.
// WebAssembly build only.

#include <cstddef>

#include "screen/time_source.h"

namespace screen::web {

class BrowserTimeSource final : public TimeSource {
 public:
  BrowserTimeSource();

  // The page's monotonic clock (performance.now()).
  Clock::time_point now() override { return Clock::now(); }
  // Yields to the browser until `when`, or for one turn of its event loop when that is less
  // than a timer's floor; the next frame point makes up what is left.
  void sleep_until(Clock::time_point when) override;
  // The same, ending at once when a listener delivers input; false when it ended before
  // `when`. The runtime then sleeps once until the next frame point with a change to show.
  bool sleep_until_input(Clock::time_point when) override;
  bool wakes_for_input() const override { return true; }

  // Yields for one turn of the event loop when the program has kept the browser waiting for
  // a frame's time. A run behind real time never sleeps, and would freeze the page otherwise.
  void yield_if_overdue();
  // The program has just been yielded (a wait for input).
  void yielded() {
    last_yield_ = now();
    ++yields_;
  }
  // How many times the program has yielded.
  std::size_t yields() const { return yields_; }

 private:
  Clock::time_point last_yield_;
  std::size_t yields_ = 0;
};

}  // namespace screen::web
