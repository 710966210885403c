#pragma once
// SIGHUP (the terminal or the session went away), SIGINT and SIGTERM, noticed rather than
// obeyed at once: the signal is only recorded, and the frontend checks for it whenever it
// takes input (the window) or before it puts a file in place (the recorder), so that the run
// unwinds through ProgramExit{128 + n} like any other end: the window closes, and every file
// still being written is removed with its temporary.
//
// Two ways to take them, each installed once, before the run:
// - install_stop_signals(): handlers record the signal (the recorder, which never blocks for
//   long). A second signal of the same kind ends the process at once.
// - take_stop_signals(): the signals blocked in every thread and taken by a thread of their
//   own (the window, whose waits block in the window system). Until a waker is set, a signal
//   ends the process at once with 128 + n: opening a window can block for good inside the
//   window system (a window manager that never maps it), where nothing would notice. With a
//   waker set, the signal is recorded and the waker called on that thread, to wake the wait
//   for events; stop_signal_fd() becomes readable as well, for waits on file descriptors.
//   A second stop signal ends the process at once. Call it before any other thread starts, so
//   that every thread inherits the blocked signals.

namespace screen {

void install_stop_signals();
void take_stop_signals();

// Called on the signals' thread when a stop signal was recorded (see take_stop_signals());
// nullptr ends the process at every stop signal again. Setting it waits for a call in
// progress to return, so that what the waker uses can be torn down once it is unset.
using StopWaker = void (*)();
void set_stop_waker(StopWaker waker);

// A descriptor that is readable once a stop signal was recorded by take_stop_signals()'s
// thread, or -1 before take_stop_signals().
int stop_signal_fd();

// The number of the first stop signal received since the signals were installed, or 0.
int received_stop_signal();

// Throws ProgramExit{128 + n} once stop signal n was received.
void stop_if_signalled();

}  // namespace screen
