#pragma once
// The boundary between the runtime core and what shows it: a window, or the headless
// recorder. The core hands a frontend finished frames and asks it for input; a frontend hands
// input back through InputSink. Nothing on the core's side of this boundary knows SDL, files
// or clocks.
//
// Order of calls, from one thread: poll() at every frame point of virtual time (every 1/60 s,
// or at the next event service after InputSink::service_soon()); present() at a frame point
// where the screen changed, and before every input wait; read_started() once a read shows
// what it asks; wait() while a read has no key; program_ended() when the program ends
// through its own end.

#include <cstdint>
#include <string_view>

#include "frame.h"
#include "key.h"

namespace screen {

class Screen;
class TimeSource;

// Where a frontend delivers input. Implemented by the runtime.
class InputSink {
 public:
  // A key for the program's queue (dropped when the queue is full).
  virtual void press(Key key) = 0;
  // Typed text in UTF-8: every character that code page 932 has becomes one key; the others
  // are ignored.
  virtual void type_text(std::string_view utf8) = 0;
  // A key of the runtime's own (pause and pace; full screen is the frontend's business).
  virtual void runtime_key(RuntimeKey key) = 0;
  // Asks for poll() at the very next event service rather than at the next frame point.
  virtual void service_soon() = 0;

 protected:
  ~InputSink() = default;
};

// What a read is waiting for.
struct ReadInfo {
  enum class Kind : std::uint8_t { Keys, Line, Pause };
  Kind kind;
  int count = 0;            // keys wanted, for Kind::Keys
  std::string_view prompt;  // code page 932, for Kind::Line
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

  // Whether present() should be called at all; the recorder takes shots instead.
  virtual bool shows_frames() const = 0;
  virtual void present(const Frame& frame) = 0;

  // Hooks for the recorder's shots; the window ignores them.
  virtual void read_started(const ReadInfo& /*read*/, const Screen& /*screen*/) {}
  virtual void program_ended(const Screen& /*screen*/) {}

  // The real time that pacing follows, or nullptr for a frontend that never sleeps.
  virtual TimeSource* time_source() { return nullptr; }
  // The pace changed or a pause began or ended: the window shows it in its title.
  virtual void show_pace(bool /*paused*/, double /*pace*/) {}
};

}  // namespace screen
