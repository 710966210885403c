#pragma once
// The window's side of the picture's place (screen/picture_layout.h): the first window's
// size, and the conversion of drawable pixels to the window coordinates that SDL's input
// calls use.

#include "screen/picture_layout.h"

namespace screen::sdl {

// The factor of the first window: the largest, up to 3, at which the window fits in 90 % of
// the usable display area; 1 when not even that fits.
int first_window_scale(int usable_width, int usable_height);

// Output (drawable) pixels and window coordinates differ on a high-density display.
struct OutputGeometry {
  int drawable_width = 0, drawable_height = 0;
  int window_width = 0, window_height = 0;
};

// `rect` (drawable pixels) in window coordinates.
PictureRect to_window(const PictureRect& rect, const OutputGeometry& geometry);
// Whether the point (`x`, `y`) in window coordinates lies on `picture` (drawable pixels).
bool on_picture(const PictureRect& picture, const OutputGeometry& geometry, int x, int y);

}  // namespace screen::sdl
