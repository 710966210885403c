#include "screen/pacing_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen {
namespace {

using namespace std::chrono_literals;

// Real time that moves only when the clock sleeps (or when a test moves it).
class FakeTime final : public TimeSource {
 public:
  Clock::time_point now() override { return now_; }
  void sleep_until(Clock::time_point when) override {
    sleeps.push_back(when - now_);
    if (when > now_) now_ = when;
  }
  void advance(Clock::duration d) { now_ += d; }
  std::vector<Clock::duration> sleeps;

 private:
  Clock::time_point now_{};
};

// Counts services as a pause does, taking every frame point as the runtime does.
int run_services(PacingClock& clock, std::uint64_t count) {
  int frame_points = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (clock.count_service() && clock.take_frame_point()) {
      ++frame_points;
      clock.keep_pace();
    }
  }
  return frame_points;
}

TEST(PacingClock, APauseOfOneHundredThousandAndOneServicesLastsATenthOfASecond) {
  FakeTime time;
  PacingClock clock(&time);
  const auto start = time.now();
  run_services(clock, 100001);
  // Six frame points fall within the pause; the clock sleeps up to each of them.
  EXPECT_EQ(time.now() - start, std::chrono::microseconds(100000));
  EXPECT_DOUBLE_EQ(clock.virtual_seconds(), 0.100001);
}

TEST(PacingClock, SixtyFramePointsASecondOfVirtualTime) {
  PacingClock clock;  // no time source: never sleeps
  EXPECT_EQ(run_services(clock, PacingClock::kServicesPerSecond), 60);
  EXPECT_EQ(run_services(clock, PacingClock::kServicesPerSecond / 2), 30);
}

TEST(PacingClock, ARunFarBehindRealTimeStartsAfreshInsteadOfRushing) {
  FakeTime time;
  PacingClock clock(&time);
  time.advance(1s);  // the process was stopped, or the machine is slow
  const auto start = time.now();
  // Frame points at 1/60, 2/60 and 3/60 s: the first finds the run a second late and starts
  // afresh without sleeping; the other two keep the pace from there.
  EXPECT_EQ(run_services(clock, 50000), 3);
  EXPECT_EQ(time.sleeps.size(), 2U);
  EXPECT_NEAR(std::chrono::duration<double>(time.now() - start).count(), 2.0 / 60, 1e-5);
}

TEST(PacingClock, PaceScalesRealTimeWithinItsBounds) {
  struct Case {
    int faster, slower;
    double pace;
  };
  for (const Case c :
       {Case{1, 0, 2}, Case{3, 0, 8}, Case{5, 0, 8}, Case{0, 1, 0.5}, Case{0, 4, 0.25}}) {
    FakeTime time;
    PacingClock clock(&time);
    for (int i = 0; i < c.faster; ++i) clock.faster();
    for (int i = 0; i < c.slower; ++i) clock.slower();
    EXPECT_EQ(clock.pace(), c.pace);
    const auto start = time.now();
    run_services(clock, 200000);
    const auto expected = std::chrono::duration<double>(0.2 / c.pace);
    EXPECT_NEAR(std::chrono::duration<double>(time.now() - start).count(), expected.count(), 1e-6);
  }
}

TEST(PacingClock, RestartAfterAWaitLeavesNoBurst) {
  FakeTime time;
  PacingClock clock(&time);
  run_services(clock, 50000);
  time.advance(5s);  // a long key wait
  clock.restart();
  const auto start = time.now();
  run_services(clock, 100000);
  // Without the restart the next 0.1 s would run without sleeping at all.
  EXPECT_NEAR(std::chrono::duration<double>(time.now() - start).count(), 0.1, 0.017);
}

TEST(PacingClock, AnEarlyStopComesAtTheNextServiceOnly) {
  PacingClock clock;
  clock.stop_at_next_service();
  EXPECT_TRUE(clock.count_service());
  EXPECT_FALSE(clock.take_frame_point());
  EXPECT_FALSE(clock.count_service());
}

// The services after `count` at which the next `points` frame points fall.
std::vector<std::uint64_t> frame_points_after(PacingClock& clock, std::size_t points) {
  std::vector<std::uint64_t> at;
  for (std::uint64_t i = 1; at.size() < points; ++i)
    if (clock.count_service() && clock.take_frame_point()) at.push_back(i);
  return at;
}

// A clock aligned to another's phase meets the frame points the other met after it, wherever
// it stood: at a frame point, just past one, before its first, and with an early stop asked for.
TEST(PacingClock, AClockAlignedToAPhaseMeetsTheFramePointsThatPhaseMet) {
  struct Case {
    std::uint64_t first, second;
  };
  for (const Case c : {Case{16'667, 40'000}, Case{16'668, 3}, Case{123'456, 7}, Case{5, 99'999},
                       Case{50'000, 50'001}}) {
    PacingClock one, two;
    run_services(one, c.first);
    run_services(two, c.second);
    two.stop_at(two.services() + 2);
    two.align_phase(one.phase());
    EXPECT_EQ(two.phase(), one.phase());
    EXPECT_EQ(frame_points_after(two, 7), frame_points_after(one, 7))
        << c.first << " and " << c.second;
  }
}

}  // namespace
}  // namespace screen
