#pragma once
// SDL's X11 driver wakes its own event wait by sending a message to the window over a second
// display connection. The X server may carry out the window's destruction, asked for on the
// main connection, before that message, which then fails with BadWindow. The failure is read
// when SDL_Quit closes that connection, and Xlib's default handler would end the process
// with status 1 and an "X Error" message, however the program ended. A message that can no
// longer be delivered is harmless.
//
// Call tolerate_undeliverable_messages() before SDL_Init: SDL chains its own handler to the
// one it finds there and puts that one back before it closes its connections. Every other X
// error still goes to the handler that was there before (Xlib's default).

namespace screen::sdl {

void tolerate_undeliverable_messages();

}  // namespace screen::sdl
