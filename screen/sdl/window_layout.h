#pragma once
// Where the 640 x 400 picture goes: the first window's size, the picture's place in an
// output (a window's or a full screen's drawable pixels) of any size, a text cell inside it,
// and the conversion of drawable pixels to the window coordinates that SDL's input calls use.
//
// A whole factor keeps every picture pixel a square of screen pixels. When the largest whole
// factor would leave much of the screen black (it fills less than 90 % of the side that
// limits the picture), the picture fills that side at a fractional factor instead, with its
// aspect kept: PictureScaler keeps it sharp.

#include "screen/geometry.h"

namespace screen::sdl {

// A rectangle in output pixels, and the whole factor the picture is scaled by inside it, or
// 0 when the factor is fractional.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;
  bool operator==(const PictureRect&) const = default;
};

// The factor of the first window: the largest, up to 3, at which the window fits in 90 % of
// the usable display area; 1 when not even that fits.
int first_window_scale(int usable_width, int usable_height);

// The picture in an output of the given size, centred: the largest whole factor that fits
// when it fills at least 90 % of the limiting side, otherwise the fractional factor that
// fills that side. An output smaller than the picture shows its top-left part at factor 1.
PictureRect picture_rect(int output_width, int output_height);

// The text cell `cell` inside `picture`.
PictureRect cell_rect(const PictureRect& picture, CellPosition cell);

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
