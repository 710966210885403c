#include "window_icon.h"

#include "icon_pixels.h"

namespace screen::sdl {

void set_window_icon(SDL_Window* window) {
  // The surface only borrows the pixels; SDL copies them into the window's icon.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kIconPixels), kIconSize,
                                         kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace screen::sdl
