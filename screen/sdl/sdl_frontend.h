#pragma once
// The window: a real SDL2 window that shows the runtime's frames and takes its keys.
//
// Constructing it opens the window (or throws WindowError with a one-line reason: no
// display); destroying it closes the window. poll() and wait() throw ProgramExit{0} when the
// window is closed and ProgramExit{128 + n} after signal n (SIGHUP, SIGINT or SIGTERM), whatever
// the program is doing, and ProgramExit{1} when the window has stayed undrawable for seconds. F11
// and Alt+Enter toggle full screen here (the window manager's, or where none grants it the window
// made the display's size); every other key and typed text goes to the runtime, and a click on
// the picture means what pointer_action() says.
//
// Text input, and with it the input method, is on from the start of a line read and off from
// the start of a key wait: there the key press itself answers, whatever an input method would
// make of it. While an input method composes, the window shows the composition at the cell
// where input goes (CompositionOverlay), over its picture.
//
// A character on the screen that no glyph covers is named once, on standard error.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "screen/change_map.h"
#include "screen/frontend.h"
#include "screen/glyph_notice.h"
#include "sdl_video.h"
#include "window_layout.h"
#include "window_painter.h"
#include "window_time_source.h"
#include "x11_events.h"

namespace screen::sdl {

class SdlFrontend final : public Frontend {
 public:
  SdlFrontend();
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  void poll(InputSink& sink) override;
  void wait(InputSink& sink, const ReadInfo& read) override;
  bool wait_for(InputSink& sink, const ReadInfo& read, double real_seconds) override;
  void present(const FrameUpdate& update) override;
  void read_started(const ReadInfo& read) override;
  TimeSource* time_source() override { return &time_; }
  void show_pace(bool paused, double pace) override;
  void show_frame(const FramePosition& position) override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Deleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  void open_window();
  // Takes and handles every event SDL has.
  void take_events(InputSink& sink);
  // Waits until input was delivered (true) or `deadline` passed (false).
  bool wait_until(InputSink& sink, const ReadInfo& read, std::optional<Clock::time_point> deadline);
  // Handles one event; true when it gave the runtime input.
  bool handle(const SDL_Event& event, InputSink& sink);
  bool handle_key(const SDL_KeyboardEvent& key, InputSink& sink);
  bool handle_text(const char* text, InputSink& sink);
  void handle_composition(const char* text, int start, int length);
  void set_text_input(bool on);
  // Shows composition_ at input_cell_, or takes it away when it is empty.
  void show_composition();
  bool handle_click(const SDL_MouseButtonEvent& button, InputSink& sink);
  void handle_window_event(const SDL_WindowEvent& event);
  void check_signals() const;
  void check_drawing() const;
  void toggle_fullscreen();
  void cover_display(bool cover);
  OutputGeometry geometry() const;
  void place_text_input();
  // Shows what changed since the last frame shown, held back or not.
  void flush_frame();
  // Shows the whole window again (an expose, a new size); clears repaint_due_.
  void repaint();

  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SDL_Window, Deleter> window_;
  std::optional<WindowPainter> painter_;
  // poll() takes SDL's events only when the X connection has some, after events or calls
  // to SDL that may have read events or left requests to send, and every kPumpInterval.
  std::optional<X11EventCheck> x11_events_;
  bool pump_due_ = true;
  // What the title shows, kept so that each of them can change alone.
  bool paused_ = false;
  double pace_ = 1;
  std::string place_;
  Clock::time_point last_pump_{};
  WindowTimeSource time_;
  // The latest frame presented (the runtime keeps it unchanged until the next present), and
  // what changed in it since the window last showed one. At a fast pace frame points come
  // faster than a display refreshes; a frame that comes too soon after the last one shown
  // waits for the next poll() or wait(), its changes added to those of the frames before.
  const Frame* frame_ = nullptr;
  ChangeMap changed_;
  bool frame_held_ = false;
  bool repaint_due_ = false;  // the window was exposed or resized
  // When a frame was last shown. Repaints that only redraw the window (an expose) do not
  // count: they must not hold back the next frame.
  Clock::time_point last_frame_shown_{};
  // Since when the window cannot be drawn, while it cannot.
  std::optional<Clock::time_point> failing_since_;
  // The cell the input method's window is placed at: where input goes, as the last frame or
  // read said.
  CellPosition input_cell_{};
  // Whether the window takes text input (SDL starts with it on), and what the input method
  // composes: its text, and the clause being converted, in characters.
  bool text_input_ = true;
  struct Composition {
    std::string text;
    int start = 0, length = 0;
  } composition_;
  // Until when an input method may begin to compose after a key while text input is on:
  // wait() then looks for its messages every slice rather than blocking until an event.
  Clock::time_point input_method_settles_{};
  // What wait() waits for, while inside it; nothing while the program runs.
  std::optional<ReadInfo::Kind> waiting_;
  // In full screen made by covering the display, and the window's place before it.
  bool covering_display_ = false;
  SDL_Rect windowed_{};
  GlyphNotice glyph_notice_;
};

}  // namespace screen::sdl
