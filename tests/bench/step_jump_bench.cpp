// How long a jump takes: Back at the final menu until the read before it is shown again
// (the whole program replayed up to it), and Skip at the first key wait at 1x until the next
// read is shown (the turning run without pacing), each from a run that reached its read at
// full speed. The same Back, a frame back, and a step chosen, after the lesson started again 1, 10
// and 200 times: compare them with the first lesson's Back of the same run. A seek on the
// timeline to the frame a frame back at the final menu shows, after as many restarts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "screen/native/steady_time_source.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"
#include "screen/time_source.h"
#include "screen/timeline_measure.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers the reads with `keys` up to read `act_at`, gives `key` there, and ends the run at
// the read shown next; `seconds` is the time from that key to that read.
class JumpFrontend final : public screen::Frontend {
 public:
  JumpFrontend(std::vector<std::string> keys, std::size_t act_at, screen::RuntimeKey key,
               bool paced, std::string step = {}, std::optional<std::size_t> moment = {})
      : keys_(std::move(keys)),
        act_at_(act_at),
        key_(key),
        paced_(paced),
        step_(std::move(step)),
        moment_(moment) {}

  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink& sink, const screen::ReadInfo&) override {
    if (reads_ == act_at_ + 1) {
      start_ = Clock::now();
      if (!step_.empty()) return static_cast<void>(sink.go_to_step(step_));
      if (moment_) return static_cast<void>(sink.go_to_moment(*moment_));
      return sink.runtime_key(key_);
    }
    for (const char byte : keys_.at(reads_ - 1))
      sink.press(screen::Key(std::string_view(&byte, 1)));
  }
  void present(const screen::FrameUpdate&) override {}
  void read_started(const screen::ReadInfo&) override {
    if (reads_++ <= act_at_) return;
    stop();
  }
  // A frame back ends at the frame it shows.
  void show_frame(const screen::FramePosition& position) override {
    if (position.stepped && reads_ > act_at_) stop();
  }
  screen::TimeSource* time_source() override { return paced_ ? &steady_ : nullptr; }

  double seconds = 0;

 private:
  [[noreturn]] void stop() {
    seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    throw screen::ProgramExit{0, {}};
  }

  std::vector<std::string> keys_;
  std::size_t act_at_, reads_ = 0;
  screen::RuntimeKey key_;
  bool paced_;
  std::string step_;                   // chosen in place of the key, when not empty
  std::optional<std::size_t> moment_;  // a moment of the timeline, in place of the key
  screen::SteadyTimeSource steady_;
  Clock::time_point start_{};
};

void jump(benchmark::State& state, std::vector<std::string> keys, std::size_t at,
          screen::RuntimeKey key, bool paced, std::string start_step = {}) {
  for (auto _ : state) {
    JumpFrontend frontend(keys, at, key, paced);
    screen::Session session(
        {.guide = demo::step_guide(), .start_step = start_step, .autoplay = false});
    session.run(frontend, nullptr,
                [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
    state.SetIterationTime(frontend.seconds);
  }
}

std::vector<std::string> to_the_final_menu() {
  std::vector<std::string> keys;
  for (int sheet = 0; sheet < 4; ++sheet) {
    for (const char* key : {"a", "b", "c"}) keys.emplace_back(key);
    if (sheet < 3) keys.emplace_back("1\r");
  }
  return keys;
}

void BM_BackAtTheFinalMenu(benchmark::State& state) {
  // Read 15 is the final menu; Back there replays the run up to read 14.
  jump(state, to_the_final_menu(), 15, screen::RuntimeKey::Back, false);
}
BENCHMARK(BM_BackAtTheFinalMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The keys of `lessons` whole lessons, each final menu answered with 1, then to the final menu.
std::vector<std::string> after_restarts(int lessons) {
  std::vector<std::string> keys;
  for (int lesson = 0; lesson < lessons; ++lesson) {
    keys.insert(keys.end(), {"a", "b", "c", "1\r", "a", "b", "c", "1\r", "a", "b", "c", "1\r"});
    keys.insert(keys.end(), {"a", "b", "c", "1\r"});
  }
  const std::vector<std::string> last = to_the_final_menu();
  keys.insert(keys.end(), last.begin(), last.end());
  return keys;
}

void BM_BackAtTheFinalMenuAfterRestarts(benchmark::State& state) {
  const auto restarts = static_cast<int>(state.range(0));
  jump(state, after_restarts(restarts), 16 * static_cast<std::size_t>(restarts) + 15,
       screen::RuntimeKey::Back, false);
}
BENCHMARK(BM_BackAtTheFinalMenuAfterRestarts)
    ->Arg(1)
    ->Arg(10)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A frame back at the final menu: to the last frame of the enlarging before it, by a replay
// up to that frame. Compare it with the Back at the final menu after as many restarts.
void BM_FrameBackAtTheFinalMenuAfterRestarts(benchmark::State& state) {
  const auto restarts = static_cast<int>(state.range(0));
  jump(state, after_restarts(restarts), 16 * static_cast<std::size_t>(restarts) + 15,
       screen::RuntimeKey::FrameBack, false);
}
BENCHMARK(BM_FrameBackAtTheFinalMenuAfterRestarts)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_FinalChosenAfterRestarts(benchmark::State& state) {
  const auto restarts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    JumpFrontend frontend(after_restarts(restarts), 16 * static_cast<std::size_t>(restarts) + 15,
                          screen::RuntimeKey::Back, false, "final");
    screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
    session.run(frontend, nullptr,
                [](screen::Runtime& runtime) { demo::Lesson(runtime).bas_main(); });
    state.SetIterationTime(frontend.seconds);
  }
}
BENCHMARK(BM_FinalChosenAfterRestarts)
    ->Arg(0)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void lesson(screen::Runtime& runtime) {
  demo::Lesson(runtime).bas_main();
}

// A seek on the timeline at the final menu to the enlarging's last frame before it, the frame
// a frame back shows there: a replay of the whole path up to that frame.
void BM_SeekAtTheFinalMenuAfterRestarts(benchmark::State& state) {
  static const auto timeline = std::make_shared<const screen::Timeline>(
      screen::measure_timeline(demo::step_guide(), lesson));
  const auto restarts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    JumpFrontend frontend(after_restarts(restarts), 16 * static_cast<std::size_t>(restarts) + 15,
                          screen::RuntimeKey::Back, false, {}, timeline->size() - 2);
    screen::Session session({.guide = demo::step_guide(), .start_step = {}, .autoplay = false});
    session.state().timeline = timeline;
    session.run(frontend, nullptr, lesson);
    state.SetIterationTime(frontend.seconds);
  }
}
BENCHMARK(BM_SeekAtTheFinalMenuAfterRestarts)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_SkipTheFirstTurningAt1x(benchmark::State& state) {
  // Started at the step quietly, so that the title's animation is not waited for.
  jump(state, {}, 0, screen::RuntimeKey::Skip, true, "A3-turn");
}
BENCHMARK(BM_SkipTheFirstTurningAt1x)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
