#include "sdl_video.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "x11_errors.h"

namespace screen::sdl {
namespace {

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

// Wayland's client library, which SDL tries before falling back, prints a line of its own
// when it cannot find the session directory that holds the compositor's socket; without that
// directory (and without a socket path) it cannot connect anyway. Unless the user chose the
// drivers, SDL is then asked for all of its others, in its own order.
void skip_unreachable_wayland() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if ((runtime_dir != nullptr && *runtime_dir != '\0') || (socket != nullptr && *socket == '/')) {
    return;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

std::string cannot_open(std::string_view reason) {
  return "cannot open a window: " + std::string(reason);
}

SdlVideo::SdlVideo() {
  // The runtime handles SIGHUP, SIGINT and SIGTERM itself; SDL's handlers would turn them into a
  // window close, which ends with status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The lesson mostly waits for keys: let the screen saver come.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window draws into the window system's own image of the window (shared memory on
  // X11), which needs no graphics driver: it opens without loading OpenGL, which takes a
  // hundred milliseconds and tens of megabytes. A default: SDL_FRAMEBUFFER_ACCELERATION in
  // the environment still wins. Where SDL has no such image (Wayland), the painter draws
  // through a renderer of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An input method's composition comes whole, in one event, however long it grows.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  skip_unreachable_wayland();
  handle_x11_faults();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowError(init_failure());
  try {
    refuse_invisible_driver();
  } catch (...) {
    SDL_Quit();
    throw;
  }
}

SdlVideo::~SdlVideo() {
  SDL_Quit();
}

}  // namespace screen::sdl
