// The cost of an event service, the lesson's hot path: every pause is 100001 of them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "demo/lesson.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"

namespace {

// A frontend with nothing to take: what a service costs between frame points.
class IdleFrontend final : public screen::Frontend {
 public:
  void poll(screen::InputSink&) override { ++polls; }
  void wait(screen::InputSink&, const screen::ReadInfo&) override {
    throw screen::ProgramExit{3, "no keys"};
  }
  void present(const screen::FrameUpdate&) override {}
  long polls = 0;
};

void BM_EventService(benchmark::State& state) {
  IdleFrontend frontend;
  screen::Runtime runtime(frontend);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) runtime.check_events();
  }
  benchmark::DoNotOptimize(runtime.clock().services());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EventService);

// A whole pause as the lesson runs it: a single-precision counter and one service a step.
void BM_Pause(benchmark::State& state) {
  IdleFrontend frontend;
  screen::Runtime runtime(frontend);
  demo::Lesson lesson(runtime);
  for (auto _ : state) lesson.pause();
  state.SetItemsProcessed(state.iterations() * 100001);
}
BENCHMARK(BM_Pause)->Unit(benchmark::kMicrosecond);

// Composing the screen as a frontend shows it: the drawing through the palette, with a full
// message line over it. The window does this once for every frame it presents.
void BM_Compose(benchmark::State& state) {
  IdleFrontend frontend;
  screen::Runtime runtime(frontend);
  runtime.line(0, 0, 639, 399, 0, 15, 2, 15, 0);
  runtime.locate(30, 2);
  runtime.print(std::string(40, 'x'), 0);
  auto frame = std::make_unique<screen::Frame>();
  for (auto _ : state) {
    runtime.screen().compose(*frame);
    benchmark::DoNotOptimize(frame->rgba.data());
  }
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
