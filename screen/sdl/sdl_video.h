#pragma once
// SDL's video for the window, from SDL_Init to SDL_Quit: the hints the window is made with,
// X's faults turned into one line (x11_errors.h), a Wayland driver skipped where it cannot
// connect, and a driver that shows nothing refused unless asked for. Constructing it throws
// WindowError with a one-line reason when no display can be had.

#include <stdexcept>
#include <string>
#include <string_view>

namespace screen::sdl {

// The window could not be opened.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "cannot open a window: REASON".
std::string cannot_open(std::string_view reason);

class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace screen::sdl
