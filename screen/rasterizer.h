#pragma once
// Drawing primitives on pixel coordinates. Every primitive plots each of its pixels exactly
// once, so drawing the same figure twice with exclusive-or leaves the screen as it was.
// Pixels off the screen are skipped.

#include <cstdint>

#include "framebuffer.h"

namespace screen {

enum class PixelOp : std::uint8_t { Overwrite, ExclusiveOr };

struct PixelPoint {
  int x, y;
};

class Rasterizer {
 public:
  Rasterizer(Framebuffer& target, PixelOp op, std::uint8_t colour)
      : target_(target), op_(op), colour_(colour) {}

  // Integer Bresenham from a to b, both end points included.
  void segment(PixelPoint a, PixelPoint b);
  // The four sides of the rectangle with opposite corners a and b.
  void rectangle_outline(PixelPoint a, PixelPoint b);
  // Every pixel of the rectangle with opposite corners a and b.
  void rectangle_filled(PixelPoint a, PixelPoint b);

 private:
  void plot(int x, int y);
  void horizontal(int x1, int x2, int y);
  void vertical(int x, int y1, int y2);

  Framebuffer& target_;
  PixelOp op_;
  std::uint8_t colour_;
};

}  // namespace screen
