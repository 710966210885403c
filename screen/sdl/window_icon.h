#pragma once
// The program's icon on its window, for the task bar and the window switcher.

#include <SDL.h>

namespace screen::sdl {

// Sets the embedded icon; a window system that takes none leaves the window as it is.
void set_window_icon(SDL_Window* window);

}  // namespace screen::sdl
