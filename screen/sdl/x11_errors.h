#pragma once
// What X's faults end the window with: one line that starts with "kikaku:" and status 1, rather
// than Xlib's reports of several lines.
//
// - A lost connection (the X server ended, the window's client was killed, as xkill does)
//   cannot be recovered from: Xlib ends the process once its handler returns, so the handler
//   prints the line and ends the process itself.
// - An X error ends the run the same way, as Xlib's default handler would, with one line
//   naming the error and the request. One error is harmless and ignored: SDL's X11 driver
//   wakes its own event wait by sending a message to the window over a second display
//   connection, and the X server may carry out the window's destruction, asked for on the
//   main connection, before that message, which then fails with BadWindow (read when SDL_Quit
//   closes that connection).
//
// Call handle_x11_faults() before SDL_Init: SDL chains its own error handler to the one it
// finds there and puts that one back before it closes its connections.

namespace screen::sdl {

void handle_x11_faults();

}  // namespace screen::sdl
