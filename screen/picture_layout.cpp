#include "picture_layout.h"

#include <algorithm>

namespace screen {
namespace {

// `value` * `numerator` / `denominator`, rounded to the nearest (all positive).
int scaled(int value, int numerator, int denominator) {
  return (2 * value * numerator + denominator) / (2 * denominator);
}

PictureRect centred(int output_width, int output_height, int width, int height, int scale) {
  return {(output_width - width) / 2, (output_height - height) / 2, width, height, scale};
}

}  // namespace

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

PictureRect fitted_picture_rect(int output_width, int output_height) {
  if (output_width >= kWidth && output_height >= kHeight)
    return picture_rect(output_width, output_height);
  const bool width_limits = output_width * kHeight <= output_height * kWidth;
  const int width = width_limits ? output_width : output_height * kWidth / kHeight;
  const int height = width_limits ? output_width * kHeight / kWidth : output_height;
  return centred(output_width, output_height, std::max(1, width), std::max(1, height), 0);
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

}  // namespace screen
