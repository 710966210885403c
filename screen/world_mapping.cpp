/*
 * Turns the program's world coordinates into pixels with an offset and a scale for each axis:
 * set() derives them from a rectangle, and to_pixel() applies them.
 */
#include "world_mapping.h"

#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace screen {
namespace {

constexpr double kMinPixel = -32768;
constexpr double kMaxPixel = 32767;

int to_pixel_coordinate(double mapped) {
  // Clamped while still a double, since converting a value outside int's range is undefined; 2.5
  // goes to 3 and -2.5 to -2.
  return static_cast<int>(std::clamp(std::floor(mapped + 0.5), kMinPixel, kMaxPixel));
}

}  // namespace

void WorldMapping::set(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x2) - static_cast<double>(x1);
  const double dy = static_cast<double>(y2) - static_cast<double>(y1);
  if (!std::isfinite(dx) || !std::isfinite(dy) || dx == 0 || dy == 0) return;
  // The world's corners land on the centres of the screen's corner pixels.
  x0_ = static_cast<double>(x1);
  y0_ = static_cast<double>(y1);
  // A side given from high to low makes its scale negative, which flips that axis.
  x_scale_ = (kWidth - 1) / dx;
  y_scale_ = (kHeight - 1) / dy;
}

std::optional<PixelPoint> WorldMapping::to_pixel(float x, float y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  const double mx = (static_cast<double>(x) - x0_) * x_scale_;
  const double my = (static_cast<double>(y) - y0_) * y_scale_;
  if (!std::isfinite(mx) || !std::isfinite(my)) return std::nullopt;
  return PixelPoint{to_pixel_coordinate(mx), to_pixel_coordinate(my)};
}

}  // namespace screen
