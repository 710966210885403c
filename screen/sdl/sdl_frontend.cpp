#include "sdl_frontend.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "screen/program_exit.h"
#include "sdl_keys.h"
#include "signals.h"
#include "window_layout.h"
#include "window_title.h"
#include "x11_errors.h"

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
  // Built with += rather than +: g++ 12 at -O3 warns falsely (-Wrestrict) on "," + text.
  std::string list(1, ',');
  list += lower(asked);
  list += ',';
  std::string name(1, ',');
  name += lower(driver);
  name += ',';
  return list.find(name) != std::string::npos;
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

// The frame's bytes: R, G, B, A.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGBA32;

// The window's pixel format when it is a plain 32-bit one that a texture can take, or the
// frame's.
Uint32 texture_format(SDL_Window* window) {
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  const bool plain = format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 &&
                     !SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_ISPIXELFORMAT_FOURCC(format);
  return plain ? format : kFrameFormat;
}

// SDL's OpenGL renderer, when the user asks for it (SDL_RENDER_DRIVER), needs a window made
// for OpenGL: given another window, SDL_CreateRenderer destroys it and makes a new one, so
// that the window would appear twice.
bool opengl_window_first() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver != nullptr && lower(driver) == "opengl";
}

SDL_Window* create_window(int width, int height) {
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const std::string title = window_title(false, 1.0);
  if (opengl_window_first()) {
    // Without a usable OpenGL library this fails, and SDL picks another renderer for a
    // plain window.
    if (SDL_Window* window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags | SDL_WINDOW_OPENGL)) {
      return window;
    }
  }
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                          height, flags);
}

}  // namespace

struct SdlFrontend::SdlVideo {
  SdlVideo() {
    // The runtime handles SIGINT and SIGTERM itself; SDL's handlers would turn them into a
    // window close, which ends with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The lesson mostly waits for keys: let the screen saver come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A 640 x 400 picture scaled by a whole factor needs no graphics driver: SDL's software
    // renderer, drawing straight into the window system's own image of the window, opens
    // without loading OpenGL, which takes a hundred milliseconds and tens of megabytes (more
    // under a software OpenGL, which also spends more CPU a frame). These are defaults:
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    tolerate_undeliverable_messages();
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
  window_.reset(create_window(kWidth * scale, kHeight * scale));
  if (!window_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_SetWindowMinimumSize(window_.get(), kWidth, kHeight);

  // Nearest-neighbour pixels, scaled by a whole factor, centred on black.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_RenderSetLogicalSize(renderer_.get(), kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
  // The texture takes the window's own pixel format, so that scaling it into the window
  // is a plain copy; the frame's bytes are converted once, at 640 x 400, as they come.
  texture_format_ = texture_format(window_.get());
  texture_.reset(SDL_CreateTexture(renderer_.get(), texture_format_, SDL_TEXTUREACCESS_STREAMING,
                                   kWidth, kHeight));
  if (!texture_) throw WindowError(cannot_open(SDL_GetError()));
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);

  SDL_StartTextInput();
  place_text_input();
  // Nothing is rendered before the first frame, which comes within milliseconds: a render
  // of black before it would only delay it.
}

void SdlFrontend::poll(InputSink& sink) {
  check_signals();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, sink);
  if (frame_held_ && std::chrono::steady_clock::now() - last_frame_shown_ >= kMinRenderInterval) {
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

void SdlFrontend::present(const FrameUpdate& update) {
  *held_frame_ = update.frame;
  frame_held_ = true;
  if (std::chrono::steady_clock::now() - last_frame_shown_ >= kMinRenderInterval) flush_frame();
}

void SdlFrontend::read_started(const ReadInfo& read) {
  caret_ = read.input_cell;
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
      } else if (frame_shown_) {
        render();  // before the first frame there is nothing to show again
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
}

void SdlFrontend::flush_frame() {
  if (!frame_held_) return;
  upload(*held_frame_);
  frame_held_ = false;
  render();
  frame_shown_ = true;
  last_frame_shown_ = std::chrono::steady_clock::now();
}

void SdlFrontend::upload(const Frame& frame) {
  if (texture_format_ == kFrameFormat) {
    SDL_UpdateTexture(texture_.get(), nullptr, frame.rgba.data(), Frame::kPitch);
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) return;
  SDL_ConvertPixels(kWidth, kHeight, kFrameFormat, frame.rgba.data(), Frame::kPitch,
                    texture_format_, pixels, pitch);
  SDL_UnlockTexture(texture_.get());
}

}  // namespace screen::sdl
