/*
 * Picks the first window's scale and converts drawable pixels to window coordinates, which the hit
 * test uses to compare points in window units.
 */
#include "window_layout.h"

#include <algorithm>

namespace screen::sdl {
namespace {

constexpr int kLargestFirstScale = 3;

}  // namespace

int first_window_scale(int usable_width, int usable_height) {
  // Tried from the largest down, so the first fit wins: a usable width of 1920 gives 17280, which
  // 19200 (factor 3) exceeds and 12800 (factor 2) does not.
  for (int scale = kLargestFirstScale; scale > 1; --scale) {
    // Whole numbers throughout: 640 * scale <= 0.9 * width.
    if (10 * kWidth * scale <= 9 * usable_width && 10 * kHeight * scale <= 9 * usable_height) {
      return scale;
    }
  }
  return 1;
}

PictureRect to_window(const PictureRect& rect, const OutputGeometry& geometry) {
  if (geometry.drawable_width <= 0 || geometry.drawable_height <= 0) return rect;
  const auto x = [&](int v) { return v * geometry.window_width / geometry.drawable_width; };
  const auto y = [&](int v) { return v * geometry.window_height / geometry.drawable_height; };
  const int left = x(rect.x);
  const int top = y(rect.y);
  // Sizes come from the converted edges, so neighbours still meet after rounding: at 2:1, x 1 and
  // width 3 give edges 0 and 2.
  return {left, top, std::max(1, x(rect.x + rect.width) - left),
          std::max(1, y(rect.y + rect.height) - top), rect.scale};
}

bool on_picture(const PictureRect& picture, const OutputGeometry& geometry, int x, int y) {
  const PictureRect area = to_window(picture, geometry);
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

}  // namespace screen::sdl
