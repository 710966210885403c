#pragma once
// Where the 640 x 400 picture goes in an output of any size (a window's or a full screen's
// drawable pixels, a page's device pixels), and a text cell inside it: one rule for every
// frontend.
//
// A whole factor keeps every picture pixel a square of screen pixels. When the largest whole
// factor would leave much of the screen black (it fills less than 90 % of the side that
// limits the picture), the picture fills that side at a fractional factor instead, with its
// aspect kept: PictureScaler keeps it sharp.

#include "geometry.h"

namespace screen {

// A rectangle in output pixels, and the whole factor the picture is scaled by inside it, or
// 0 when the factor is fractional.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;
  bool operator==(const PictureRect&) const = default;
};

// The picture in an output of the given size, centred: the largest whole factor that fits
// when it fills at least 90 % of the limiting side, otherwise the fractional factor that
// fills that side. An output smaller than the picture shows its top-left part at factor 1.
PictureRect picture_rect(int output_width, int output_height);

// The same for an output that always shows all of the picture (a page's canvas): one smaller
// than the picture shows it reduced to fit, centred, each side at least one pixel, at a
// fractional factor (0).
PictureRect fitted_picture_rect(int output_width, int output_height);

// The text cell `cell` inside `picture`.
PictureRect cell_rect(const PictureRect& picture, CellPosition cell);

}  // namespace screen
