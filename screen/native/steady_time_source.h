#pragma once
// The machine's steady clock and a real sleep: the real time that the window and the
// recorder's --realtime pace the runtime by. The core itself has no clock; frontends lend it
// theirs (Frontend::time_source()).

#include "screen/time_source.h"

namespace screen {

class SteadyTimeSource final : public TimeSource {
 public:
  Clock::time_point now() override;
  void sleep_until(Clock::time_point when) override;
};

}  // namespace screen
