/*
 * Reads the clock and blocks the calling thread.
 */
#include "steady_time_source.h"

#include <thread>

namespace screen {

TimeSource::Clock::time_point SteadyTimeSource::now() {
  return Clock::now();
}

void SteadyTimeSource::sleep_until(Clock::time_point when) {
  // Does not wait if `when` has passed.
  std::this_thread::sleep_until(when);
}

}  // namespace screen
