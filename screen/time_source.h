#pragma once
// Real time, as the pacing clock sees it: lent by a frontend. The window and the recorder's
// --realtime lend the steady clock (screen/steady), the page the browser's; tests give the
// clock a fake one.

#include <chrono>

namespace screen {

class TimeSource {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~TimeSource() = default;
  virtual Clock::time_point now() = 0;
  virtual void sleep_until(Clock::time_point when) = 0;
  // Sleeps until `when`, or less when input may have come: false then. A source that cannot
  // tell sleeps the whole time.
  virtual bool sleep_until_input(Clock::time_point when) {
    sleep_until(when);
    return true;
  }
  // Whether sleep_until_input() wakes for input: the runtime may then pass the frame points
  // with nothing to show without sleeping, and sleep once until the next that has.
  virtual bool wakes_for_input() const { return false; }
};

}  // namespace screen
