#pragma once
// How the runtime starts the program afresh to reach a read again: it throws ProgramRestart
// out of the lesson, as ProgramExit ends it, up to the loop that runs the program
// (screen/session.h), which runs it again from its entry with a fresh screen and state.
// Only that loop catches it.

namespace screen {

struct ProgramRestart {};

}  // namespace screen
