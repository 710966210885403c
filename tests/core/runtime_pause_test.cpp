// The pause key and the clock's fresh starts, seen through a frontend: what it is asked to
// wait for, what its title is told, which keys stay queued, and how long real time the
// lesson takes afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "screen/runtime.h"
#include "support/scripted_frontend.h"

namespace screen {
namespace {

using namespace std::chrono_literals;
using kikaku_test::ScriptedFrontend;

// Real time that moves when the clock sleeps, or when the frontend waits.
class FakeTime final : public TimeSource {
 public:
  Clock::time_point now() override { return now_; }
  void sleep_until(Clock::time_point when) override {
    if (when > now_) now_ = when;
  }
  void advance(Clock::duration d) { now_ += d; }

 private:
  Clock::time_point now_{};
};

// A gap shorter than the clock's lag limit (0.1 s), so that only a fresh start of the clock
// after it, and not the lag limit, keeps the lesson's pace afterwards.
constexpr auto kGap = 50ms;

// Presses Pause (and a program key) at a chosen poll; a pause wait lasts kGap, after which
// Pause is pressed again, unless `stay_paused_for` more pause waits are wanted.
class PausingFrontend final : public ScriptedFrontend {
 public:
  using ScriptedFrontend::ScriptedFrontend;

  void poll(InputSink& sink) override {
    ScriptedFrontend::poll(sink);
    if (polls == pause_at_poll) {
      sink.runtime_key(RuntimeKey::TogglePause);
      sink.press(Key("k"));
    }
  }
  void wait(InputSink& sink, const ReadInfo& read) override {
    wait_kinds.push_back(read.kind);
    time.advance(kGap);
    if (read.kind == ReadInfo::Kind::Pause) {
      sink.runtime_key(RuntimeKey::TogglePause);
      return;
    }
    ScriptedFrontend::wait(sink, read);
  }
  TimeSource* time_source() override { return &time; }
  void show_pace(bool paused, double pace) override { titles.emplace_back(paused, pace); }

  FakeTime time;
  int pause_at_poll = -1;
  std::vector<ReadInfo::Kind> wait_kinds;
  std::vector<std::pair<bool, double>> titles;
};

TEST(RuntimePause, PausingDuringAnAnimationWaitsKeepsTheKeysAndGoesOnFromAFreshStart) {
  PausingFrontend frontend;
  frontend.pause_at_poll = 3;  // the second frame point of the pause below
  Runtime rt(frontend);
  const auto start = frontend.time.now();
  rt.check_events(100001);  // one pause of the lesson: 0.1 s of virtual time

  EXPECT_EQ(frontend.wait_kinds, (std::vector<ReadInfo::Kind>{ReadInfo::Kind::Pause}));
  const std::vector<std::pair<bool, double>> titles{{true, 1.0}, {false, 1.0}};
  EXPECT_EQ(frontend.titles, titles);
  EXPECT_EQ(rt.inkey(), "k") << "a key pressed with the pause stays in the queue";
  EXPECT_FALSE(rt.clock().paused());
  // 0.1 s of lesson and the pause's gap; without a fresh start after the pause the lesson
  // would make up the gap by running 50 ms fast.
  const auto elapsed = frontend.time.now() - start;
  EXPECT_NEAR(std::chrono::duration<double>(elapsed).count(), 0.150, 0.001);
}

TEST(RuntimePause, PausingAndGoingOnBetweenTwoFramePointsWaitsForNothing) {
  struct Toggling final : ScriptedFrontend {
    void poll(InputSink& sink) override {
      ScriptedFrontend::poll(sink);
      if (polls == 2) {
        sink.runtime_key(RuntimeKey::TogglePause);
        sink.runtime_key(RuntimeKey::TogglePause);
      }
    }
  } frontend;
  Runtime rt(frontend);
  rt.check_events(100001);
  EXPECT_EQ(frontend.waits, 0);
  EXPECT_FALSE(rt.clock().paused());
}

TEST(RuntimePause, AKeyWaitStartsTheClockAfresh) {
  PausingFrontend frontend({"a"});
  Runtime rt(frontend);
  rt.input(1);  // waits kGap of real time
  const auto after_wait = frontend.time.now();
  rt.check_events(100001);
  // Paced from the end of the wait: 0.1 s. Without a fresh start the pause would end 50 ms
  // early, having made up the wait.
  const auto elapsed = frontend.time.now() - after_wait;
  EXPECT_NEAR(std::chrono::duration<double>(elapsed).count(), 0.100, 0.001);
}

// A pace change in the middle of an animation: the next frame comes one frame of the new
// pace later, however long the animation had run before it.
TEST(RuntimePause, APaceChangeThreeSecondsIntoAnAnimationKeepsItGoing) {
  struct Slowing final : ScriptedFrontend {
    void poll(InputSink& sink) override {
      ScriptedFrontend::poll(sink);
      polled_at.push_back(time.now());
      if (polls == slow_at_poll) sink.runtime_key(RuntimeKey::Slower);
    }
    TimeSource* time_source() override { return &time; }
    FakeTime time;
    int slow_at_poll = 0;
    std::vector<TimeSource::Clock::time_point> polled_at;
  } frontend;
  frontend.slow_at_poll = 181;  // the frame point at 3 s (the first poll is at the start)
  Runtime rt(frontend);
  rt.check_events(3 * PacingClock::kServicesPerSecond + 100000);
  ASSERT_GT(frontend.polled_at.size(), 182U);
  const auto gap = frontend.polled_at[181] - frontend.polled_at[180];
  EXPECT_NEAR(std::chrono::duration<double>(gap).count(), 1.0 / 30, 0.001);
}

}  // namespace
}  // namespace screen
