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

namespace {

// Integer Bresenham over all eight octants from a to b, calling `put` with every point.
// Coordinates are clamped to 16 bits, so the error terms fit comfortably in an int.
template <class Put>
void walk(PixelPoint a, PixelPoint b, Put put) {
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x;
  int y = a.y;
  for (;;) {
    put(x, y);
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

}  // namespace

void Rasterizer::segment(PixelPoint a, PixelPoint b) {
  // A segment that lies wholly off the screen is skipped before walking its (possibly very
  // long) length; one whose ends are on it stays on it, and its points need no check.
  if ((a.x < 0 && b.x < 0) || (a.y < 0 && b.y < 0) || (a.x >= kWidth && b.x >= kWidth) ||
      (a.y >= kHeight && b.y >= kHeight)) {
    return;
  }
  if (!Framebuffer::contains(a.x, a.y) || !Framebuffer::contains(b.x, b.y)) {
    walk(a, b, [this](int x, int y) { plot(x, y); });
  } else if (op_ == PixelOp::Overwrite) {
    walk(a, b, [this](int x, int y) { target_.set(x, y, colour_); });
  } else {
    walk(a, b, [this](int x, int y) { target_.toggle(x, y, colour_); });
  }
}

// A row or a column at a time: the rectangles of the animations are most of the lesson's
// drawing.
void Rasterizer::horizontal(int x1, int x2, int y) {
  const int left = std::max(x1, 0), right = std::min(x2, kWidth - 1);
  if (y < 0 || y >= kHeight || left > right) return;
  if (op_ == PixelOp::Overwrite) {
    target_.set_row(left, right, y, colour_);
  } else {
    target_.toggle_row(left, right, y, colour_);
  }
}

void Rasterizer::vertical(int x, int y1, int y2) {
  const int top = std::max(y1, 0), bottom = std::min(y2, kHeight - 1);
  if (x < 0 || x >= kWidth || top > bottom) return;
  if (op_ == PixelOp::Overwrite) {
    target_.set_column(x, top, bottom, colour_);
  } else {
    target_.toggle_column(x, top, bottom, colour_);
  }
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
