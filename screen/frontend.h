#pragma once
// The boundary between the runtime core and what shows it: a window, a web page, or the
// headless recorder. The core hands a frontend composed frames and what goes with them, and
// asks it for input; a frontend hands input back through InputSink. A frontend never sees the
// core's screen: everything it shows or names comes across this boundary. Nothing on the
// core's side of it knows SDL, files or clocks.
//
// Order of calls, from one thread:
//   poll()          at every frame point of virtual time (every 1/60 s), or at the next event
//                   service after InputSink::service_soon();
//   present()       at a frame point where the screen changed, and before every read and
//                   every input wait when it changed; the first one carries the whole frame;
//   read_started()  once a read shows what it asks (after the present() that shows it);
//   wait()          while a read, or the pause, has no input (wait_for() while autoplay
//                   gives the read a time limit);
//   program_ended() when the program ends through its own end, after a last present() of
//                   whatever changed;
//   show_autoplay() at a run's start and whenever autoplay turns on or off.
// A frontend that throws ProgramExit from poll() or wait() gets no further calls.
//
// Back and a chosen step start the program afresh and replay its input quietly: the
// frontend then sees the read reached as a new read, after a present() of the whole frame.
// Virtual time as frontends see it counts only what they were shown, so it never goes back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "frame.h"
#include "geometry.h"
#include "key.h"

namespace screen {

class TimeSource;

// Where a frontend delivers input. Implemented by the runtime.
class InputSink {
 public:
  // A key for the program's queue (dropped when the queue is full).
  virtual void press(Key key) = 0;
  // Typed text in UTF-8: every character that code page 932 has, or that an input method
  // types for one of its characters (cp932::encode_typed), becomes one key; the others are
  // ignored.
  virtual void type_text(std::string_view utf8) = 0;
  // A key of the runtime's own (pause, pace, back and skip, a frame back or on; full screen
  // is the frontend's business).
  virtual void runtime_key(RuntimeKey key) = 0;
  // Goes to the read of a step (see ReadInfo::step) as the program reaches it when every
  // read is answered as autoplay answers it; false, doing nothing, for a name of no step.
  virtual bool go_to_step(std::string_view step) = 0;
  // Goes to a moment of the timeline (timeline.h), shown paused; false, doing nothing, where
  // the runtime has no timeline or no such moment.
  virtual bool go_to_moment(std::size_t /*moment*/) { return false; }
  // Turns autoplay on or off: every key wait goes on after 3 s (at 1x), every menu as the
  // program's guide answers it. A key for the program turns it off.
  virtual void set_autoplay(bool on) = 0;
  // Asks for poll() at the very next event service rather than at the next frame point.
  virtual void service_soon() = 0;

 protected:
  ~InputSink() = default;
};

// Row `row` of the screen's text as FrameUpdate::text has it (rows in UTF-8, each ended by a
// line feed), without its line feed; empty past the last row.
constexpr std::string_view text_row(std::string_view text, int row) {
  for (; row > 0; --row) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find('\n'));
}

// Where the lesson stands while it is paused at a frame of an animation.
struct FramePosition {
  std::string_view step;   // the step of the read the animation follows; empty before the first
  std::string_view label;  // that step as a title names it, UTF-8 ("A4 · 回転"), or empty
  std::size_t frame = 0;   // the frame shown, 1 for the animation's first; 0: not at a frame
  std::size_t frames = 0;  // the animation's count of frames; 0 when not known
  bool stepped = false;    // a frame step showed it (not a plain pause)
};

// One frame for a frontend to show.
struct FrameUpdate {
  // The whole picture as it is now. It stays valid, unchanged, until the next present() or
  // program_ended(), so a frontend may keep a pointer to it rather than a copy.
  const Frame& frame;
  // The virtual time of the frame, in seconds: the pacing clock's count of event services,
  // without those of quiet replays and skips, and after those of earlier runs.
  double virtual_seconds = 0;
  // The rectangles that changed since the last present(), covering every pixel that
  // differs (the whole frame on the first); a frontend may show just these.
  std::span<const Rect> changed;
  // The text on the screen in UTF-8, its 25 rows each ended by a line feed, when it changed
  // since the last present() (always on the first); otherwise nullptr.
  const std::string* text = nullptr;
  // The characters on the screen that no glyph covers, each once, whenever `text` is given
  // (empty otherwise): the screen shows the replacement glyph for each. A frontend names them
  // where it shows its status (see glyph_notice.h).
  std::span<const char32_t> missing_glyphs;
  // Where input goes now: the caret while a line is read, else the text cursor (where an
  // input method's window belongs, and a page's text input).
  CellPosition input_cell;
  // Where the lesson stands: the step of the read begun last, and the frame after it (0 at
  // the read itself); `stepped` is false.
  FramePosition position = {};
};

// What a read is waiting for.
struct ReadInfo {
  enum class Kind : std::uint8_t { Keys, Line, Pause };
  Kind kind;
  int count = 0;            // keys wanted, for Kind::Keys
  std::string_view prompt;  // code page 932, for Kind::Line
  // Where input goes: the caret of a line input, or the text cursor of a key wait (where an
  // input method's window belongs).
  CellPosition input_cell;
  // The virtual time at which the read began, in seconds.
  double virtual_seconds = 0;
  // The name of the step this read is ("A4-slide"; see the program's guide), or empty. Valid
  // for as long as the read.
  std::string_view step;
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Takes pending input events without blocking. May throw ProgramExit (window closed,
  // signal).
  virtual void poll(InputSink& sink) = 0;
  // Blocks until at least one input event has been delivered to `sink`. May throw
  // ProgramExit (window closed, signal, a recorder with no keys left).
  virtual void wait(InputSink& sink, const ReadInfo& read) = 0;
  // Like wait(), but for `real_seconds` at most; false when that time passed without input.
  // A frontend that keeps no time waits without a limit.
  virtual bool wait_for(InputSink& sink, const ReadInfo& read, double /*real_seconds*/) {
    wait(sink, read);
    return true;
  }

  virtual void present(const FrameUpdate& update) = 0;
  // A read began; the frame last presented shows what it asks.
  virtual void read_started(const ReadInfo& /*read*/) {}
  // The program reached its own end; `last` is the frame last presented.
  virtual void program_ended(const Frame& /*last*/, double /*virtual_seconds*/) {}

  // The real time that pacing follows, or nullptr for a frontend that never sleeps.
  virtual TimeSource* time_source() { return nullptr; }
  // The pace changed or a pause began or ended: the window shows it in its title.
  virtual void show_pace(bool /*paused*/, double /*pace*/) {}
  // The lesson is paused at a frame (once a frame step has shown it, and when a pause begins
  // in an animation), or no longer (frame 0).
  virtual void show_frame(const FramePosition& /*position*/) {}
  // Autoplay is on or off: at the start of every run, and whenever it changes (turned on or
  // off through InputSink::set_autoplay, or ended by a key for the program).
  virtual void show_autoplay(bool /*on*/) {}
};

}  // namespace screen
