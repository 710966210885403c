// kikaku_window_floor: the least that a window drawn the way kikaku's is drawn on X can cost,
// for tools/measure_window.sh to measure beside the window. It opens a window of the given
// size (or in full screen), draws into the window's surface and sends X only what changed
// with SDL_UpdateWindowSurfaceRects, and between changes waits for events in
// SDL_WaitEventTimeout.
//
//   kikaku_window_floor wait WIDTH HEIGHT [fullscreen]
//     only waits for events (the floor of a key wait)
//   kikaku_window_floor HZ WIDTH HEIGHT [fullscreen]
//     moves a rectangle of one text cell (8 x 16 picture pixels, at the window's scale) HZ
//     times a second along the picture's top row of cells (the floor of an animation)
//
// SIGTERM ends it at once (SDL's own signal handlers are off). Exit status 1 when the window
// cannot be opened or drawn, 2 for bad arguments.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr Uint32 kBackground = 0xFFFFFF;
constexpr Uint32 kRectangle = 0xAA00AA;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kColumns = 80;

struct Options {
  int hz = 0;  // 0: only wait
  int width = 0, height = 0;
  bool full_screen = false;
};

std::optional<Options> parse(const std::vector<std::string>& args) {
  if (args.size() != 3 && !(args.size() == 4 && args[3] == "fullscreen")) return std::nullopt;
  Options options;
  try {
    options.hz = args[0] == "wait" ? 0 : std::stoi(args[0]);
    options.width = std::stoi(args[1]);
    options.height = std::stoi(args[2]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (options.hz < 0 || options.hz > 1000 || options.width < 640 || options.height < 400) {
    return std::nullopt;
  }
  options.full_screen = args.size() == 4;
  return options;
}

// The window's surface, painted with the background, and the rectangle's position on it.
class Canvas {
 public:
  explicit Canvas(SDL_Window* window) : window_(window) {}

  // Takes the window's surface afresh (after a change of size) and shows it whole.
  bool reset() {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) return false;
    scale_ = std::max(1, std::min(surface_->w / 640, surface_->h / 400));
    fill(nullptr, kBackground);
    const SDL_Rect at = cell(column_);
    fill(&at, kRectangle);
    return SDL_UpdateWindowSurface(window_) == 0;
  }

  // The rectangle one cell on: the two cells it covers are sent, as one rectangle.
  bool step() {
    const SDL_Rect from = cell(column_);
    fill(&from, kBackground);
    column_ = (column_ + 1) % kColumns;
    const SDL_Rect to = cell(column_);
    fill(&to, kRectangle);
    SDL_Rect both;
    SDL_UnionRect(&from, &to, &both);
    return SDL_UpdateWindowSurfaceRects(window_, &both, 1) == 0;
  }

 private:
  SDL_Rect cell(int column) const {
    return {column * kCellWidth * scale_, 0, kCellWidth * scale_, kCellHeight * scale_};
  }
  void fill(const SDL_Rect* rect, Uint32 rgb) {  // the whole surface without a rect
    SDL_FillRect(surface_, rect,
                 SDL_MapRGB(surface_->format, static_cast<Uint8>(rgb >> 16),
                            static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)));
  }

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  int scale_ = 1;
  int column_ = 0;
};

// Whole milliseconds from now to `when`, rounded up, so that the wait never ends early.
int wait_ms(Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(0, left));
}

int run(SDL_Window* window, const Options& options) {
  Canvas canvas(window);
  if (!canvas.reset()) return 1;
  const auto period = options.hz > 0 ? std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / options.hz))
                                     : Clock::duration::zero();
  auto next = Clock::now() + period;
  for (;;) {
    SDL_Event event;
    const bool got = options.hz > 0 ? SDL_WaitEventTimeout(&event, wait_ms(next)) != 0
                                    : SDL_WaitEvent(&event) != 0;
    if (got && event.type == SDL_QUIT) return 0;
    if (got && event.type == SDL_WINDOWEVENT &&
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !canvas.reset()) {
      return 1;
    }
    if (options.hz > 0 && Clock::now() >= next) {
      if (!canvas.step()) return 1;
      next += period;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "usage: kikaku_window_floor wait|HZ WIDTH HEIGHT [fullscreen]\n";
    return 2;
  }
  // As kikaku: no signal handlers of SDL's, no OpenGL for a window surface.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "kikaku_window_floor: " << SDL_GetError() << '\n';
    return 1;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options->full_screen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0U);
  SDL_Window* window =
      SDL_CreateWindow("kikaku_window_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options->width, options->height, flags);
  const int status = window != nullptr ? run(window, *options) : 1;
  if (status == 1) std::cerr << "kikaku_window_floor: " << SDL_GetError() << '\n';
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
