#include "pacing_clock.h"

#include <algorithm>

namespace screen {
namespace {

// A run that falls this far behind real time (a slow machine, a stopped process) starts real
// time afresh instead of rushing to catch up.
constexpr auto kMaxLag = std::chrono::milliseconds(100);

}  // namespace

PacingClock::PacingClock(TimeSource* time) : time_(time) {
  next_stop_ = frame_point(1);
  restart();
}

std::uint64_t PacingClock::frame_point(std::uint64_t frame) const {
  // The k-th frame point is the first service at or after k/60 s of virtual time.
  return (frame * kServicesPerSecond + kFramesPerSecond - 1) / kFramesPerSecond;
}

bool PacingClock::take_frame_point() {
  const std::uint64_t shifted = services_ + shift_;
  const bool due = shifted >= frame_point(frames_ + 1);
  if (due) frames_ = shifted * kFramesPerSecond / kServicesPerSecond;
  next_stop_ = frame_point(frames_ + 1) - shift_;
  return due;
}

void PacingClock::align_phase(std::uint64_t phase) {
  shift_ = (phase % kPhaseCycle + kPhaseCycle - services_ % kPhaseCycle) % kPhaseCycle;
  // The frame point at this very service, if one falls here, counts as passed.
  frames_ = (services_ + shift_) * kFramesPerSecond / kServicesPerSecond;
  // An early stop asked for stays; a later frame point does no harm, the slow path passes it.
  next_stop_ = std::min(next_stop_, frame_point(frames_ + 1) - shift_);
}

bool PacingClock::keep_pace() {
  if (time_ == nullptr) return true;
  const double seconds =
      static_cast<double>(services_ - virtual_start_) / static_cast<double>(kServicesPerSecond);
  const auto target = real_start_ + std::chrono::duration_cast<TimeSource::Clock::duration>(
                                        std::chrono::duration<double>(seconds / pace_));
  const auto now = time_->now();
  if (now < target) return time_->sleep_until_input(target);
  if (now - target > kMaxLag) restart();
  return true;
}

void PacingClock::restart() {
  virtual_start_ = services_;
  if (time_ != nullptr) real_start_ = time_->now();
}

void PacingClock::faster() {
  pace_ = std::min(pace_ * 2, kMaxPace);
  restart();
}

void PacingClock::slower() {
  pace_ = std::max(pace_ / 2, kMinPace);
  restart();
}

void PacingClock::restore(double pace, bool paused) {
  pace_ = std::clamp(pace, kMinPace, kMaxPace);
  paused_ = paused;
  restart();
}

double PacingClock::virtual_seconds() const {
  return static_cast<double>(services_) / static_cast<double>(kServicesPerSecond);
}

}  // namespace screen
