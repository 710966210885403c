#pragma once
// The operations the lesson calls: the drawing, the text layer, the keyboard and the pace of
// one 640 x 400 screen. One Runtime serves one run of the program, on one thread, through
// one Frontend.
//
// At start the drawing is all colour 0, the text layer blank, the text colour 7, the cursor
// at column 0, row 0, and world coordinates are pixels. A run ends by throwing ProgramExit:
// from end(), or from the frontend (a closed window, a signal, a recorder out of keys).
//
// With a session's state, Back, Skip, a chosen step and autoplay work (see step_control.h):
// the runtime then throws ProgramRestart to have the session's loop start the program afresh.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame_control.h"
#include "frontend.h"
#include "key_queue.h"
#include "pacing_clock.h"
#include "screen.h"
#include "step_control.h"
#include "world_mapping.h"

namespace screen {

class SessionState;
class Tracer;

class Runtime final : private InputSink {
 public:
  explicit Runtime(Frontend& frontend, Tracer* tracer = nullptr, SessionState* state = nullptr);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Maps the world rectangle (x1, y1)-(x2, y2) onto the screen.
  void window(float x1, float y1, float x2, float y2);
  // Clears the drawing to colour 0 and blanks the text layer; the text colour stays.
  void cls();
  void color(int foreground);
  void locate(int column, int row);
  // How the texts of print() and input_line()'s prompts are encoded: code page 932 until set.
  void set_text_encoding(TextEncoding encoding) { encoding_ = encoding; }
  // Writes a code page 932 (or UTF-8, see set_text_encoding()) text at the cursor. Ending 0 leaves
  // the cursor after the text; ending 2 moves it to the start of the next row.
  void print(std::string_view text, int ending);
  // A text of `count` blanks (none for a negative count).
  static std::string space(int count);
  // Shape 0 segment, 1 rectangle outline, 2 filled rectangle (in `fill`); op 0 overwrites,
  // op 4 exclusive-ors the colour index. Other shapes and ops draw nothing.
  void line(float x1, float y1, float x2, float y2, int op, int colour, int shape, int fill,
            int pattern);

  // The next pending key, or the empty text when none is pending. Services nothing.
  std::string inkey();
  // Waits for `count` keys, without echo, and returns them.
  std::string input(int count);
  // Shows `prompt` at the cursor and reads an echoed line ended by Enter. The echo uses the
  // cells up to `end_column` (exclusive) only, so that the program knows what it covers.
  std::string input_line(std::string_view prompt, int end_column);
  // Ends the program.
  [[noreturn]] void end();

  // Lets the runtime service the window. The hot path is an inline count; the frontend is
  // polled only at frame points.
  void check_events() {
    if (clock_.count_service()) [[unlikely]]
      service_slow_path();
  }
  // Lets the runtime service the window `count` times in a row: the same services, frame
  // points and polls as `count` calls of check_events(), counted a stretch at a time.
  void check_events(std::uint64_t count) {
    while (count > 0) {
      count -= clock_.count_services(count);
      if (clock_.stop_due()) service_slow_path();
    }
  }

  const Screen& screen() const { return screen_; }
  PacingClock& clock() { return clock_; }

 private:
  // InputSink
  void press(Key key) override;
  void type_text(std::string_view utf8) override;
  void runtime_key(RuntimeKey key) override;
  void service_soon() override { clock_.stop_at_next_service(); }
  bool go_to_step(std::string_view step) override { return steps_.go_to_step(step); }
  bool go_to_moment(std::size_t moment) override;
  void set_autoplay(bool on) override;

  // Tells the frontend when autoplay changed since it was last told.
  void show_autoplay_if_changed();
  void service_slow_path();
  // Sleeps until real time reaches virtual time, taking input that comes meanwhile (a pause
  // ends the sleep).
  void keep_pace();
  // Presents the screen if it changed; whether it did.
  bool present_if_changed();
  // At a frame point where a frame is presented, or would be in a quiet run.
  void frame_point_shows();
  void step_frame_on();
  void step_frame_back();
  // The pause at a frame point: waits until it ends, telling the frontend where it stands.
  void hold_at_frame();
  FramePosition frame_position(bool stepped) const;
  // Drops the screen's changes in a quiet run, which presents nothing.
  void forget_changes();
  // A key for the program ends a pause of the frame steps.
  void key_ends_frame_hold();
  void begin_read(const ReadInfo& read);
  CellPosition input_cell() const;
  Key next_key(const ReadInfo& read);
  void wait_for_keys(const ReadInfo& read);
  void wait_once(const ReadInfo& read);
  void write_text(std::string_view text);
  void echo_line(TextLayer::Position start, std::string_view line, std::size_t erase);
  void trace_services();
  template <typename... Args>
  void trace_op(std::string_view name, Args&&... args);
  template <typename... Args>
  void trace_read(std::string_view name, Args&&... args);
  void trace_result(std::string_view result);

  Frontend& frontend_;
  Tracer* tracer_;
  Screen screen_;
  WorldMapping mapping_;
  KeyQueue keys_;
  PacingClock clock_;
  SessionState* state_;
  FrameControl frames_;
  StepControl steps_;
  std::unique_ptr<Frame> frame_;           // the frame last presented
  std::optional<std::string> shown_text_;  // the text of the frame last presented
  std::vector<char32_t> missing_glyphs_;   // its characters that no glyph covers
  std::uint64_t traced_services_ = 0;      // services already reported to the tracer
  bool autoplay_shown_ = false;            // autoplay as the frontend was last told
  TextEncoding encoding_ = TextEncoding::Cp932;
  mutable std::string label_;       // the words of the step of the frame held
  bool changes_forgotten_ = false;  // a quiet run dropped changes: the next present is whole
  bool presented_ = false;          // a frame has been presented
};

}  // namespace screen
