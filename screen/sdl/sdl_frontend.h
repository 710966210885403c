#pragma once
// The window: a real SDL2 window that shows the runtime's frames and takes its keys.
//
// Constructing it opens the window (or throws WindowError with a one-line reason: no
// display, no renderer); destroying it closes the window. poll() and wait() throw
// ProgramExit{0} when the window is closed and ProgramExit{128 + n} after signal n
// (SIGINT or SIGTERM), whatever the program is doing. F11 and Alt+Enter toggle full screen
// here; every other key and typed text goes to the runtime.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "screen/frontend.h"
#include "screen/time_source.h"

namespace screen::sdl {

// The window could not be opened.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlFrontend final : public Frontend {
 public:
  SdlFrontend();
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  void poll(InputSink& sink) override;
  void wait(InputSink& sink, const ReadInfo& read) override;
  void present(const FrameUpdate& update) override;
  void read_started(const ReadInfo& read) override;
  TimeSource* time_source() override { return &time_; }
  void show_pace(bool paused, double pace) override;

 private:
  struct SdlVideo;  // SDL_Init and SDL_Quit
  struct Deleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  void open_window();
  // Handles one event; true when it gave the runtime input.
  bool handle(const SDL_Event& event, InputSink& sink);
  bool handle_key(const SDL_KeyboardEvent& key, InputSink& sink);
  void handle_window_event(const SDL_WindowEvent& event);
  void check_signals() const;
  void toggle_fullscreen();
  void place_text_input();
  // Shows the texture now; flush_frame() shows a frame that present() held back.
  void render();
  void flush_frame();
  // Puts the frame into the texture, in the texture's pixel format.
  void upload(const Frame& frame);

  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SDL_Window, Deleter> window_;
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  Uint32 texture_format_ = SDL_PIXELFORMAT_RGBA32;
  SteadyTimeSource time_;
  // The latest frame not yet shown. At a fast pace frame points come faster than a display
  // refreshes; a frame that comes too soon after the last one shown waits here for the next
  // poll() or wait().
  std::unique_ptr<Frame> held_frame_;
  bool frame_held_ = false;
  bool frame_shown_ = false;  // a frame is in the texture
  // When a frame was last shown. Renders that only repaint the window (an expose) do not
  // count: they must not hold back the next frame.
  std::chrono::steady_clock::time_point last_frame_shown_{};
  // The cell the input method's window is placed at.
  CellPosition caret_{};
};

}  // namespace screen::sdl
