#include "sdl_frontend.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "screen/program_exit.h"
#include "screen/screen.h"
#include "sdl_keys.h"
#include "signals.h"
#include "window_layout.h"
#include "window_title.h"

namespace screen::sdl {
namespace {

// How long wait() blocks at a time before it looks for a signal again.
constexpr int kWaitSliceMs = 50;
// Frames closer together than this are not all shown: at a fast pace frame points come
// faster than a display refreshes, and rendering each of them would slow the pace down.
constexpr auto kMinRenderInterval = std::chrono::milliseconds(10);

std::string cannot_open(std::string_view reason) {
  return "cannot open a window: " + std::string(reason);
}

// The variable that names the display, and its value, or nothing when none is set.
std::optional<std::string> display_variable() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
      return std::string(variable) + "=" + value;
    }
  }
  return std::nullopt;
}

constexpr const char* kNoDisplayVariable = "no display (DISPLAY is not set)";

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether SDL_VIDEODRIVER (a name, or a list separated by commas) names `driver`.
bool asked_for(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked == nullptr) return false;
  const std::string list = "," + lower(asked) + ",";
  return list.find("," + lower(driver) + ",") != std::string::npos;
}

// SDL_Init fails when no video driver works at all.
std::string init_failure() {
  if (!display_variable()) return cannot_open(kNoDisplayVariable);
  return cannot_open(SDL_GetError());
}

// SDL falls back to drivers that show nothing when no real one works; a window nobody can
// see would wait for keys forever.
void refuse_invisible_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !asked_for(name)) {
    const auto display = display_variable();
    throw WindowError(cannot_open(display ? "no display (cannot connect to " + *display + ")"
                                          : std::string(kNoDisplayVariable)));
  }
}

}  // namespace

struct SdlFrontend::SdlVideo {
  SdlVideo() {
    // The runtime handles SIGINT and SIGTERM itself; SDL's handlers would turn them into a
    // window close, which ends with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The lesson mostly waits for keys: let the screen saver come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowError(init_failure());
    try {
      refuse_invisible_driver();
    } catch (...) {
      SDL_Quit();
      throw;
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

SdlFrontend::SdlFrontend() : held_frame_(std::make_unique<Frame>()) {
  install_stop_signals();
  video_ = std::make_unique<SdlVideo>();
  open_window();
}

SdlFrontend::~SdlFrontend() = default;

void SdlFrontend::open_window() {
  SDL_Rect usable{0, 0, kWidth, kHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = first_window_scale(usable.w, usable.h);
  window_.reset(SDL_CreateWindow(window_title(false, 1.0).c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, kWidth * scale, kHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_SetWindowMinimumSize(window_.get(), kWidth, kHeight);

  // Nearest-neighbour pixels, scaled by a whole factor, centred on black.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_RenderSetLogicalSize(renderer_.get(), kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight));
  if (!texture_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);

  SDL_StartTextInput();
  place_text_input();
  // Black until the first frame comes.
  frame_held_ = true;
  flush_frame();
}

void SdlFrontend::poll(InputSink& sink) {
  check_signals();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, sink);
  if (frame_held_ && std::chrono::steady_clock::now() - last_render_ >= kMinRenderInterval) {
    flush_frame();
  }
}

void SdlFrontend::wait(InputSink& sink, const ReadInfo& /*read*/) {
  // What the read asks is on the screen before it waits.
  flush_frame();
  bool delivered = false;
  while (!delivered) {
    check_signals();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kWaitSliceMs) == 0) continue;
    delivered = handle(event, sink);
    while (SDL_PollEvent(&event) != 0) delivered = handle(event, sink) || delivered;
  }
}

void SdlFrontend::present(const Frame& frame) {
  *held_frame_ = frame;
  frame_held_ = true;
  if (std::chrono::steady_clock::now() - last_render_ >= kMinRenderInterval) flush_frame();
}

void SdlFrontend::read_started(const ReadInfo& /*read*/, const Screen& screen) {
  // A line input has its caret; a key wait has at least the cursor where text would go.
  caret_ = screen.text().caret().value_or(screen.text().cursor());
  place_text_input();
}

void SdlFrontend::show_pace(bool paused, double pace) {
  SDL_SetWindowTitle(window_.get(), window_title(paused, pace).c_str());
}

bool SdlFrontend::handle(const SDL_Event& event, InputSink& sink) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramExit{0, ""};
    case SDL_KEYDOWN:
      return handle_key(event.key, sink);
    case SDL_TEXTINPUT:
      if (event.text.text[0] == '\0') return false;
      sink.type_text(event.text.text);
      return true;
    case SDL_WINDOWEVENT:
      handle_window_event(event.window);
      return false;
    default:
      return false;
  }
}

bool SdlFrontend::handle_key(const SDL_KeyboardEvent& key, InputSink& sink) {
  const KeyAction action = key_action(key.keysym.sym, key.keysym.mod, key.repeat != 0);
  if (const Key* program_key = std::get_if<Key>(&action)) {
    sink.press(*program_key);
    return true;
  }
  if (const RuntimeKey* own = std::get_if<RuntimeKey>(&action)) {
    if (*own == RuntimeKey::ToggleFullscreen) {
      toggle_fullscreen();
      return false;
    }
    sink.runtime_key(*own);
    return true;
  }
  return false;
}

void SdlFrontend::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      throw ProgramExit{0, ""};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      place_text_input();
      [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
      if (frame_held_) {
        flush_frame();
      } else {
        render();
      }
      break;
    default:
      break;
  }
}

void SdlFrontend::check_signals() const {
  if (const int number = received_stop_signal(); number != 0) throw ProgramExit{128 + number, ""};
}

void SdlFrontend::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(),
                          full ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void SdlFrontend::place_text_input() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  const PictureRect cell = cell_rect(picture_rect(width, height), caret_.column, caret_.row);
  SDL_Rect rect{cell.x, cell.y, cell.width, cell.height};
  SDL_SetTextInputRect(&rect);
}

void SdlFrontend::render() {
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
  last_render_ = std::chrono::steady_clock::now();
}

void SdlFrontend::flush_frame() {
  if (!frame_held_) return;
  SDL_UpdateTexture(texture_.get(), nullptr, held_frame_->rgba.data(), Frame::kPitch);
  frame_held_ = false;
  render();
}

}  // namespace screen::sdl
