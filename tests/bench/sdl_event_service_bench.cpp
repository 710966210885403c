// The cost of an event service when the frontend takes SDL's events, side by side: kikaku's
// design, where a service is an inline count and the events are taken at frame points only,
// against the naive design that takes the window's events at every service.
//
// SDL runs with its dummy video driver, set here before SDL_Init, so that the figures need
// no display and measure SDL's own event pump: under a window system each pump also asks
// the display connection for events, which only makes the naive design dearer.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

#include "screen/program_exit.h"
#include "screen/runtime.h"

namespace {

// SDL with a window, for the whole run of the benchmarks.
class DummySdl {
 public:
  DummySdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    window_ = SDL_CreateWindow("bench", 0, 0, 640, 400, 0);
  }
  ~DummySdl() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  DummySdl(const DummySdl&) = delete;
  DummySdl& operator=(const DummySdl&) = delete;

 private:
  SDL_Window* window_ = nullptr;
};

DummySdl& sdl() {
  static DummySdl instance;
  return instance;
}

// Takes SDL's pending events, as the window does at a frame point; with `every_service`,
// asks to be polled again at the very next service, as a frontend would that took its
// events at every service.
class SdlPollingFrontend final : public screen::Frontend {
 public:
  explicit SdlPollingFrontend(bool every_service) : every_service_(every_service) {}

  void poll(screen::InputSink& sink) override {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) ++events;
    ++polls;
    if (every_service_) sink.service_soon();
  }
  void wait(screen::InputSink&, const screen::ReadInfo&) override {
    throw screen::ProgramExit{3, "no keys"};
  }
  void present(const screen::FrameUpdate&) override {}

  long polls = 0;
  long events = 0;

 private:
  bool every_service_;
};

constexpr int kServicesPerIteration = 1000;

void run_services(benchmark::State& state, bool every_service) {
  sdl();
  SdlPollingFrontend frontend(every_service);
  screen::Runtime runtime(frontend);
  for (auto _ : state) {
    for (int i = 0; i < kServicesPerIteration; ++i) runtime.check_events();
  }
  benchmark::DoNotOptimize(runtime.clock().services());
  state.SetItemsProcessed(state.iterations() * kServicesPerIteration);
  state.counters["polls_per_service"] =
      benchmark::Counter(static_cast<double>(frontend.polls) /
                         static_cast<double>(state.iterations() * kServicesPerIteration));
}

// kikaku's design: SDL's events at frame points only.
void BM_EventServiceSdlAtFramePoints(benchmark::State& state) {
  run_services(state, false);
}
BENCHMARK(BM_EventServiceSdlAtFramePoints);

// The naive design: SDL_PumpEvents and SDL_PollEvent at every service.
void BM_EventServiceSdlEveryService(benchmark::State& state) {
  run_services(state, true);
}
BENCHMARK(BM_EventServiceSdlEveryService);

}  // namespace
