#include "rasterizer.h"

#include <algorithm>
#include <cstdlib>

namespace screen {

void Rasterizer::plot(int x, int y) {
  if (!Framebuffer::contains(x, y)) return;
  if (op_ == PixelOp::Overwrite) {
    target_.set(x, y, colour_);
  } else {
    target_.toggle(x, y, colour_);
  }
}

void Rasterizer::segment(PixelPoint a, PixelPoint b) {
  // Integer Bresenham over all eight octants. Coordinates are clamped to 16 bits, so the
  // error terms fit comfortably in an int. A segment that lies wholly off the screen is
  // skipped before walking its (possibly very long) length.
  if ((a.x < 0 && b.x < 0) || (a.y < 0 && b.y < 0) || (a.x >= kWidth && b.x >= kWidth) ||
      (a.y >= kHeight && b.y >= kHeight)) {
    return;
  }
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x;
  int y = a.y;
  for (;;) {
    plot(x, y);
    if (x == b.x && y == b.y) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Rasterizer::horizontal(int x1, int x2, int y) {
  if (y < 0 || y >= kHeight) return;
  for (int x = std::max(x1, 0); x <= std::min(x2, kWidth - 1); ++x) plot(x, y);
}

void Rasterizer::vertical(int x, int y1, int y2) {
  if (x < 0 || x >= kWidth) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1); ++y) plot(x, y);
}

void Rasterizer::rectangle_outline(PixelPoint a, PixelPoint b) {
  const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  // Top and bottom rows whole; the sides without the corners, so that no pixel is plotted
  // twice (a one-pixel-high or -wide rectangle is a single row or column).
  horizontal(left, right, top);
  if (bottom == top) return;
  horizontal(left, right, bottom);
  vertical(left, top + 1, bottom - 1);
  if (right != left) vertical(right, top + 1, bottom - 1);
}

void Rasterizer::rectangle_filled(PixelPoint a, PixelPoint b) {
  const int top = std::max(std::min(a.y, b.y), 0);
  const int bottom = std::min(std::max(a.y, b.y), kHeight - 1);
  for (int y = top; y <= bottom; ++y) horizontal(std::min(a.x, b.x), std::max(a.x, b.x), y);
}

}  // namespace screen
