#pragma once
// The window's icon: the 48-pixel rendering of app/icons/kikaku.svg, turned into an array at
// build time by tools/make_icon_pixels.

namespace screen::sdl {

extern const int kIconSize;                // width and height, in pixels
extern const unsigned char kIconPixels[];  // R, G, B, A bytes a pixel, rows top first

}  // namespace screen::sdl
