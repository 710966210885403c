/*
 * Sleeps until a time point, cut short by X events or a stop signal only when there is a
 * connection to wait on.
 */
#include "window_time_source.h"

#include <thread>

#include "screen/native/stop_signals.h"

namespace screen::sdl {

void WindowTimeSource::sleep_until(Clock::time_point when) {
  std::this_thread::sleep_until(when);
}

bool WindowTimeSource::sleep_until_input(Clock::time_point when) {
  if (!wakes_for_input()) {
    sleep_until(when);
    return true;
  }
  return events_->sleep_until(when, stop_signal_fd());
}

}  // namespace screen::sdl
