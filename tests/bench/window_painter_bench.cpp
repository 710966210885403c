// The window painter's share of a lesson: the first lesson's frames, as the runtime hands
// them to a frontend (the frame and its changed rectangles), painted in turn into a window
// of SDL's dummy driver, whose surface is plain memory, at 1x, 2x and 5x. The window's
// figures under X (tools/measure_window.sh) include this work; here it is alone.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "demo/lesson.h"
#include "screen/frontend.h"
#include "screen/headless/headless_frontend.h"
#include "screen/headless/key_script.h"
#include "screen/program_exit.h"
#include "screen/runtime.h"
#include "screen/sdl/window_painter.h"

namespace {

struct Update {
  std::unique_ptr<screen::Frame> frame;
  std::vector<screen::Rect> changed;
};

// The recorder's frontend, keeping a copy of every frame presented.
class RecordingFrontend final : public screen::Frontend {
 public:
  explicit RecordingFrontend(screen::headless::HeadlessFrontend::Options options)
      : inner_(std::move(options)) {}

  void poll(screen::InputSink& sink) override { inner_.poll(sink); }
  void wait(screen::InputSink& sink, const screen::ReadInfo& read) override {
    inner_.wait(sink, read);
  }
  void present(const screen::FrameUpdate& update) override {
    updates_.push_back({std::make_unique<screen::Frame>(update.frame),
                        {update.changed.begin(), update.changed.end()}});
    inner_.present(update);
  }
  void read_started(const screen::ReadInfo& read) override { inner_.read_started(read); }

  std::vector<Update>& updates() { return updates_; }

 private:
  screen::headless::HeadlessFrontend inner_;
  std::vector<Update> updates_;
};

// The first lesson, to the continue menu, where the keys run out.
std::vector<Update> first_lesson() {
  screen::headless::HeadlessFrontend::Options options;
  options.keys = screen::headless::parse_key_script("a b c");
  RecordingFrontend frontend(std::move(options));
  const auto runtime = std::make_unique<screen::Runtime>(frontend);
  demo::Lesson lesson(*runtime);
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit&) {
  }
  return std::move(frontend.updates());
}

// Copies the rectangles `changed` of `from` into `to`.
void compose(const screen::Frame& from, std::span<const screen::Rect> changed, screen::Frame& to) {
  for (const screen::Rect& rect : changed) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const auto at = static_cast<std::size_t>(y * screen::Frame::kPitch +
                                               rect.x * screen::Frame::kBytesPerPixel);
      std::memcpy(to.rgba.data() + at, from.rgba.data() + at,
                  static_cast<std::size_t>(rect.width * screen::Frame::kBytesPerPixel));
    }
  }
}

void BM_PaintFirstLesson(benchmark::State& state) {
  static const std::vector<Update> updates = first_lesson();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const auto scale = static_cast<int>(state.range(0));
  SDL_Window* window =
      SDL_CreateWindow("bench", 0, 0, screen::kWidth * scale, screen::kHeight * scale, 0);
  {
    screen::sdl::WindowPainter painter(window);
    // One frame, brought up to date where each update changed, as the runtime composes it:
    // what a paint reads is as fresh in the caches as in the window.
    const auto frame = std::make_unique<screen::Frame>();
    for (auto _ : state) {
      // The first paint, of the whole window, is the start's, not the lesson's.
      state.PauseTiming();
      painter.invalidate();
      *frame = *updates.front().frame;
      bool painted = painter.paint(*frame, {});
      state.ResumeTiming();
      for (std::size_t i = 1; i < updates.size(); ++i) {
        state.PauseTiming();
        compose(*updates[i].frame, updates[i].changed, *frame);
        state.ResumeTiming();
        painted = painter.paint(*frame, updates[i].changed) && painted;
      }
      if (!painted) state.SkipWithError("a paint failed");
    }
    state.counters["frames"] = static_cast<double>(updates.size() - 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_PaintFirstLesson)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
