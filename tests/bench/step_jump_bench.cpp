// How long a jump takes: Back at the final menu until the read before it is shown again
// (the whole program replayed up to it), and Skip at the first key wait at 1x until the next
// read is shown (the turning run without pacing), each from a run that reached its read at
// full speed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "demo/lesson.h"
#include "demo/steps.h"
#include "screen/native/steady_time_source.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/session.h"
#include "screen/time_source.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers the reads with `keys` up to read `act_at`, gives `key` there, and ends the run at
// the read shown next; `seconds` is the time from that key to that read.
class JumpFrontend final : public screen::Frontend {
 public:
  JumpFrontend(std::vector<std::string> keys, std::size_t act_at, screen::RuntimeKey key,
               bool paced)
      : keys_(std::move(keys)), act_at_(act_at), key_(key), paced_(paced) {}

  void poll(screen::InputSink&) override {}
  void wait(screen::InputSink& sink, const screen::ReadInfo&) override {
    if (reads_ == act_at_ + 1) {
      start_ = Clock::now();
      return sink.runtime_key(key_);
    }
    for (const char byte : keys_.at(reads_ - 1))
      sink.press(screen::Key(std::string_view(&byte, 1)));
  }
  void present(const screen::FrameUpdate&) override {}
  void read_started(const screen::ReadInfo&) override {
    if (reads_++ <= act_at_) return;
    seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    throw screen::ProgramExit{0, {}};
  }
  screen::TimeSource* time_source() override { return paced_ ? &steady_ : nullptr; }

  double seconds = 0;

 private:
  std::vector<std::string> keys_;
  std::size_t act_at_, reads_ = 0;
  screen::RuntimeKey key_;
  bool paced_;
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

void BM_SkipTheFirstTurningAt1x(benchmark::State& state) {
  // Started at the step quietly, so that the title's animation is not waited for.
  jump(state, {}, 0, screen::RuntimeKey::Skip, true, "A3-turn");
}
BENCHMARK(BM_SkipTheFirstTurningAt1x)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
