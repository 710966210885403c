#pragma once
// SIGINT, SIGTERM and SIGHUP, noticed rather than obeyed at once: the handlers only record
// the signal, and the recorder's frontend checks for it at every poll and before it puts a
// file in place, so that the run unwinds through ProgramExit{128 + n} and every file still
// being written is removed with its temporary.
//
// Call install_stop_signals() once, before the run. A second signal of the same kind ends
// the process at once, in case the run is slow to notice the first.

namespace screen::headless {

void install_stop_signals();

// The number of the first stop signal received since install_stop_signals(), or 0.
int received_stop_signal();

// Throws ProgramExit{128 + n} once stop signal n was received.
void stop_if_signalled();

}  // namespace screen::headless
