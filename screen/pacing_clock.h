#pragma once
// The runtime's pace. The program paces itself by counting event services; each service is
// charged one microsecond of virtual time, so a pause of 100001 services lasts 0.1 s on
// every machine. Every 1/60 s of virtual time is a frame point, where the frontend takes its
// events and the clock sleeps while virtual time is ahead of real time (scaled by the pace).
//
// count_service() is the hot path: an increment and a compare, inline.

#include <cstdint>
#include <numeric>

#include "time_source.h"

namespace screen {

class PacingClock {
 public:
  static constexpr std::uint64_t kServicesPerSecond = 1'000'000;  // one microsecond each
  static constexpr std::uint64_t kFramesPerSecond = 60;
  // The frame points fall alike every kPhaseCycle services (three frames).
  static constexpr std::uint64_t kPhaseCycle =
      kServicesPerSecond / std::gcd(kServicesPerSecond, kFramesPerSecond);
  static constexpr double kMinPace = 0.25;
  static constexpr double kMaxPace = 8.0;

  // With no time source the clock never sleeps.
  explicit PacingClock(TimeSource* time = nullptr);

  // Counts one event service; true when the slow path is due: a frame point, or a stop asked
  // for by stop_at_next_service().
  bool count_service() { return ++services_ >= next_stop_; }
  // Counts up to `count` services at once, stopping where the slow path is due; the number
  // counted (at least one when `count` is not zero).
  std::uint64_t count_services(std::uint64_t count) {
    const std::uint64_t room = next_stop_ > services_ ? next_stop_ - services_ : 1;
    const std::uint64_t counted = count < room ? count : room;
    services_ += counted;
    return counted;
  }
  // Whether the slow path is due after the services counted so far.
  bool stop_due() const { return services_ >= next_stop_; }
  std::uint64_t services() const { return services_; }

  // Whether the services counted so far have reached the next frame point; if so, the next
  // one is scheduled.
  bool take_frame_point();
  // Where the services counted so far stand among the frame points: the services into the
  // cycle of frame points, below kPhaseCycle. Equal phases see their next frame points after
  // equal counts of services.
  std::uint64_t phase() const { return (services_ + shift_) % kPhaseCycle; }
  // Moves the frame points after the services counted so far to where they fall at `phase`:
  // a run that takes over from another run's moment meets the frame points it met.
  void align_phase(std::uint64_t phase);

  // Makes the very next count_service() return true.
  void stop_at_next_service() { next_stop_ = services_ + 1; }
  // Makes count_service() return true at service `service` (after the current one) at the
  // latest.
  void stop_at(std::uint64_t service) {
    if (service > services_ && service < next_stop_) next_stop_ = service;
  }

  // Sleeps while virtual time is ahead of real time; false when it woke early because input
  // may have come (see TimeSource::sleep_until_input()).
  bool keep_pace();
  // Whether the time source's sleeps wake for input.
  bool wakes_for_input() const { return time_ != nullptr && time_->wakes_for_input(); }
  // Starts real time afresh at the current virtual time: after a wait, a pause or a change
  // of pace, so that no burst follows.
  void restart();

  void toggle_pause() { paused_ = !paused_; }
  // Takes the pace and the pause of a run before (clamped to the pace's range).
  void restore(double pace, bool paused);
  bool paused() const { return paused_; }
  void faster();
  void slower();
  double pace() const { return pace_; }

  // The virtual time of the services counted so far.
  double virtual_seconds() const;

 private:
  std::uint64_t frame_point(std::uint64_t frame) const;

  TimeSource* time_;
  std::uint64_t services_ = 0;
  std::uint64_t next_stop_ = 0;  // min(next frame point, a requested early stop)
  std::uint64_t frames_ = 0;     // frame points passed, counted as if from service -shift_
  std::uint64_t shift_ = 0;      // the frame points fall at frame_point(k) - shift_
  double pace_ = 1.0;
  bool paused_ = false;
  TimeSource::Clock::time_point real_start_{};
  std::uint64_t virtual_start_ = 0;  // services at real_start_
};

}  // namespace screen
