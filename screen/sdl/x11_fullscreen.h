#pragma once
// SDL's full screen on X11 is a request to the window manager (_NET_WM_STATE_FULLSCREEN).
// Without a window manager, or with one that does not support it, nothing grants it: SDL
// then takes the window for the screen's size while it keeps its own, and the picture laid
// out for the screen would be cut off. Whether the request can be granted is read from the
// window manager's own announcement on the root window.

#include <SDL.h>

namespace screen::sdl {

// Whether a running window manager of `window`'s X display says it supports full screen;
// true for every other window system, which grants full screen itself.
bool window_manager_grants_fullscreen(SDL_Window* window);

}  // namespace screen::sdl
