// The cost of an event service, the lesson's hot path: every pause is 100001 of them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "demo/lesson.h"
#include "screen/headless/headless_frontend.h"
#include "screen/headless/key_script.h"
#include "screen/program_exit.h"
#include "screen/rasterizer.h"
#include "screen/runtime.h"
#include "screen/screen.h"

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

// A whole pause as the lesson runs it: 100001 services, counted a stretch at a time up to
// each frame point.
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

// Composing what one animation step changes: a quadrilateral's four sides drawn with
// exclusive-or, as the turning draws and erases them.
void BM_ComposeChanges(benchmark::State& state) {
  const auto screen = std::make_unique<screen::Screen>();
  auto frame = std::make_unique<screen::Frame>();
  screen->compose_changes(*frame);
  screen::Rasterizer quad(screen->drawing(), screen::PixelOp::ExclusiveOr, 13);
  for (auto _ : state) {
    for (const int offset : {0, 1}) {
      quad.segment({310 + offset, 377}, {100, 300});
      quad.segment({100, 300}, {160, 90});
      quad.segment({160, 90}, {370, 167});
      quad.segment({370, 167}, {310 + offset, 377});
    }
    benchmark::DoNotOptimize(screen->compose_changes(*frame));
  }
}
BENCHMARK(BM_ComposeChanges)->Unit(benchmark::kMicrosecond);

// A whole four-sheet run as kikaku-record makes it without shots: the lesson, its frames
// presented at every frame point where the screen changed, and the recorder's keys.
void BM_WholeRun(benchmark::State& state) {
  const auto keys =
      screen::headless::parse_key_script("a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>");
  for (auto _ : state) {
    screen::headless::HeadlessFrontend::Options options;
    options.keys = keys;
    screen::headless::HeadlessFrontend frontend(std::move(options));
    const auto runtime = std::make_unique<screen::Runtime>(frontend);
    demo::Lesson lesson(*runtime);
    try {
      lesson.bas_main();
    } catch (const screen::ProgramExit& exit) {
      if (exit.status != 0) state.SkipWithError(exit.message.c_str());
    }
  }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
