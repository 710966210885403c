#pragma once
// Real time, as the pacing clock sees it. The window and the recorder's --realtime use the
// steady clock; tests give the clock a fake one.

#include <chrono>

namespace screen {

class TimeSource {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~TimeSource() = default;
  virtual Clock::time_point now() = 0;
  virtual void sleep_until(Clock::time_point when) = 0;
};

// The machine's steady clock and a real sleep.
class SteadyTimeSource final : public TimeSource {
 public:
  Clock::time_point now() override;
  void sleep_until(Clock::time_point when) override;
};

}  // namespace screen
