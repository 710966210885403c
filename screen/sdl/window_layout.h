#pragma once
// Where the 640 x 400 picture goes: the first window's size, and the picture's place in a
// window of any size. The picture is always scaled by a whole factor, so every pixel of it
// becomes a square of window pixels.

namespace screen::sdl {

// A rectangle in window coordinates, and the factor the picture is scaled by inside it.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;
};

// The factor of the first window: the largest, up to 3, at which the window fits in 90 % of
// the usable display area; 1 when not even that fits.
int first_window_scale(int usable_width, int usable_height);

// The picture in a window of the given size: the largest whole factor that fits (at least
// 1, so a window smaller than the picture shows its top-left part), centred.
PictureRect picture_rect(int window_width, int window_height);

// The cell at `column`, `row` of the text layer inside `picture`.
PictureRect cell_rect(const PictureRect& picture, int column, int row);

}  // namespace screen::sdl
