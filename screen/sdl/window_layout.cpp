#include "window_layout.h"

#include <algorithm>

#include "screen/geometry.h"

namespace screen::sdl {
namespace {

constexpr int kLargestFirstScale = 3;

}  // namespace

int first_window_scale(int usable_width, int usable_height) {
  for (int scale = kLargestFirstScale; scale > 1; --scale) {
    // Whole numbers throughout: 640 * scale <= 0.9 * width.
    if (10 * kWidth * scale <= 9 * usable_width && 10 * kHeight * scale <= 9 * usable_height) {
      return scale;
    }
  }
  return 1;
}

PictureRect picture_rect(int window_width, int window_height) {
  const int scale = std::max(1, std::min(window_width / kWidth, window_height / kHeight));
  const int width = kWidth * scale;
  const int height = kHeight * scale;
  // A window smaller than the picture clips its right and bottom rather than centring.
  return {std::max(0, (window_width - width) / 2), std::max(0, (window_height - height) / 2), width,
          height, scale};
}

PictureRect cell_rect(const PictureRect& picture, int column, int row) {
  const int s = picture.scale;
  return {picture.x + column * kCellWidth * s, picture.y + row * kCellHeight * s, kCellWidth * s,
          kCellHeight * s, s};
}

}  // namespace screen::sdl
