#pragma once
// A session: the program run in one frontend from its start to its end, however often the
// runtime starts it afresh to reach a read again (Back, a step to start at).
//
// run() is the loop at the program's entry: it makes a fresh Runtime for every run, calls
// the program on it, and starts it again when the runtime throws ProgramRestart, until a
// run ends with ProgramExit. What lives across those runs is the SessionState below the
// runtime (session_state.h); the loop only keeps it.

#include <functional>
#include <utility>

#include "program_exit.h"
#include "session_state.h"

namespace screen {

class Frontend;
class Runtime;
class Tracer;

class Session {
 public:
  using Options = SessionState::Options;

  explicit Session(Options options) : state_(std::move(options)) {}

  // Runs the program until a run ends; how it ended.
  ProgramExit run(Frontend& frontend, Tracer* tracer, const std::function<void(Runtime&)>& program);

  const SessionState& state() const { return state_; }
  SessionState& state() { return state_; }

 private:
  SessionState state_;
};

}  // namespace screen
