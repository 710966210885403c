#pragma once
// SIGHUP (the terminal or the session went away), SIGINT and SIGTERM, noticed rather than
// obeyed at once: the handlers only record the signal, and the frontend checks for it
// whenever it takes input (the window) or before it puts a file in place (the recorder), so
// that the run unwinds through ProgramExit{128 + n} like any other end: the window closes,
// and every file still being written is removed with its temporary.
//
// Call install_stop_signals() once, before the run. A second signal of the same kind ends
// the process at once, in case the run is slow to notice the first.

namespace screen {

void install_stop_signals();

// The number of the first stop signal received since install_stop_signals(), or 0.
int received_stop_signal();

// Throws ProgramExit{128 + n} once stop signal n was received.
void stop_if_signalled();

}  // namespace screen
