#pragma once
// A session: the program run in one frontend from its start to its end, however often the
// runtime starts it afresh to reach a read again (Back, a step to start at). It keeps what
// lives across those runs: the journal of the input, where the next run is to go, autoplay,
// the pace, and the time the frontend has been shown.
//
// run() is the loop at the program's entry: it makes a fresh Runtime for every run, calls
// the program on it, and starts it again when the runtime throws ProgramRestart, until a
// run ends with ProgramExit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "journal.h"
#include "program_exit.h"
#include "step_guide.h"

namespace screen {

class Frontend;
class Runtime;
class Tracer;

class Session {
 public:
  struct Options {
    StepGuide guide;
    std::string start_step;  // the step the first run starts at; empty for the start
    bool autoplay = false;   // answer every read by itself until a key answers one
  };

  // Where a run goes quietly (no presents, no waits, no sleeps) before it shows a read.
  struct Target {
    std::optional<std::size_t> read;  // replay the journal up to this read
    Journal::Moment at;               // the moment that read began
    std::string step;                 // its step; or without a read, answer as autoplay
                                      // does up to this step
  };

  explicit Session(Options options);

  // Runs the program until a run ends; how it ended.
  ProgramExit run(Frontend& frontend, Tracer* tracer, const std::function<void(Runtime&)>& program);

  const StepGuide& guide() const { return guide_; }
  Journal& journal() { return journal_; }

  // What the runtime keeps from one run to the next.
  Target target;  // for the next run; taken when it starts
  bool autoplay = false;
  double pace = 1;
  bool paused = false;
  double shown_seconds = 0;  // of the runs before, as frontends saw time pass
  // The read the last Back reached, until the user answers a read.
  std::optional<std::size_t> back_landing;

 private:
  StepGuide guide_;
  Journal journal_;
};

}  // namespace screen
