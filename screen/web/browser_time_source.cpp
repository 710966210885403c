#include "browser_time_source.h"

#include "page.h"

namespace screen::web {
namespace {

// The longest the program runs without yielding to the browser: about one display frame.
constexpr auto kMaxBusy = std::chrono::milliseconds(16);

}  // namespace

BrowserTimeSource::BrowserTimeSource() : last_yield_(Clock::now()) {}

void BrowserTimeSource::sleep_until(Clock::time_point when) {
  page::sleep(std::chrono::duration<double, std::milli>(when - now()).count());
  yielded();
}

bool BrowserTimeSource::sleep_until_input(Clock::time_point when) {
  page::wait_for_input(std::chrono::duration<double, std::milli>(when - now()).count());
  yielded();
  return now() >= when;
}

void BrowserTimeSource::yield_if_overdue() {
  if (now() - last_yield_ < kMaxBusy) return;
  page::sleep(0);
  yielded();
}

}  // namespace screen::web
