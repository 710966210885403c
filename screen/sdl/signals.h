#pragma once
// SIGHUP (the terminal or the session went away), SIGINT and SIGTERM, noticed rather than obeyed at
// once: the handlers only record the signal, and the window checks for it whenever it takes events,
// so that the run unwinds through ProgramExit and closes the window like any other end.
//
// Call install_stop_signals() once, before the window opens. A second signal of the same
// kind ends the process at once, in case the run is slow to notice the first.

namespace screen::sdl {

void install_stop_signals();

// The number of the first stop signal received since install_stop_signals(), or 0.
int received_stop_signal();

}  // namespace screen::sdl
