#include "window_layout.h"

#include <algorithm>

namespace screen::sdl {
namespace {

constexpr int kLargestFirstScale = 3;

// `value` * `numerator` / `denominator`, rounded to the nearest (all positive).
int scaled(int value, int numerator, int denominator) {
  return (2 * value * numerator + denominator) / (2 * denominator);
}

PictureRect centred(int output_width, int output_height, int width, int height, int scale) {
  return {(output_width - width) / 2, (output_height - height) / 2, width, height, scale};
}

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

PictureRect picture_rect(int output_width, int output_height) {
  const int whole = std::min(output_width / kWidth, output_height / kHeight);
  if (whole < 1) return {0, 0, kWidth, kHeight, 1};  // clipped at the right and bottom
  // The limiting side: the one the picture fills at the fractional factor.
  const bool width_limits = output_width * kHeight <= output_height * kWidth;
  const bool whole_fills = width_limits ? 10 * kWidth * whole >= 9 * output_width
                                        : 10 * kHeight * whole >= 9 * output_height;
  if (whole_fills) {
    return centred(output_width, output_height, kWidth * whole, kHeight * whole, whole);
  }
  if (width_limits) {
    return centred(output_width, output_height, output_width, scaled(output_width, kHeight, kWidth),
                   0);
  }
  return centred(output_width, output_height, scaled(output_height, kWidth, kHeight), output_height,
                 0);
}

PictureRect cell_rect(const PictureRect& picture, CellPosition cell) {
  // Cell edges at the picture's pixel edges, scaled and rounded down, so that neighbouring
  // cells meet.
  const auto x_at = [&](int column) { return column * kCellWidth * picture.width / kWidth; };
  const auto y_at = [&](int row) { return row * kCellHeight * picture.height / kHeight; };
  const int left = x_at(cell.column);
  const int top = y_at(cell.row);
  return {picture.x + left, picture.y + top, x_at(cell.column + 1) - left, y_at(cell.row + 1) - top,
          picture.scale};
}

PictureRect to_window(const PictureRect& rect, const OutputGeometry& geometry) {
  if (geometry.drawable_width <= 0 || geometry.drawable_height <= 0) return rect;
  const auto x = [&](int v) { return v * geometry.window_width / geometry.drawable_width; };
  const auto y = [&](int v) { return v * geometry.window_height / geometry.drawable_height; };
  const int left = x(rect.x);
  const int top = y(rect.y);
  return {left, top, std::max(1, x(rect.x + rect.width) - left),
          std::max(1, y(rect.y + rect.height) - top), rect.scale};
}

bool on_picture(const PictureRect& picture, const OutputGeometry& geometry, int x, int y) {
  const PictureRect area = to_window(picture, geometry);
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

}  // namespace screen::sdl
