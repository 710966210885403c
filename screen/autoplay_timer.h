#pragma once
// How long autoplay lets a read wait before it answers: 3 s of real time at 1x, scaled by the
// pace, counted only while the runtime is not paused.

#include <algorithm>

namespace screen {

class AutoplayTimer {
 public:
  static constexpr double kWaitSeconds = 3;  // at 1x

  void start() { waited_ = 0; }
  // Counts `real_seconds` waited at `pace`.
  void count(double real_seconds, double pace) { waited_ += real_seconds * pace; }
  // The real seconds still to wait at `pace`.
  double left(double pace) const { return std::max(0.0, (kWaitSeconds - waited_) / pace); }
  bool due() const { return waited_ >= kWaitSeconds; }

 private:
  double waited_ = 0;  // seconds at 1x
};

}  // namespace screen
