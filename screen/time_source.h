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
};

}  // namespace screen
