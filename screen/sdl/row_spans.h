#pragma once
// The changed pixels of a picture's rows, gathered into few rectangles for scaling: a row's
// span joins the rectangle that ends on the row above while that rectangle stays within
// twice the pixels its spans cover (and a little), so that a sloping line costs a strip
// along it rather than the box around it, and a block one rectangle.

#include <vector>

#include "screen/geometry.h"

namespace screen::sdl {

class RowSpans {
 public:
  // Pixels [begin, end) of row y.
  void add(int y, int begin, int end);
  // The rectangles that cover every span added since the last take.
  std::vector<Rect> take();

 private:
  void close();

  Rect open_{};       // the rectangle growing down, when its width is above 0
  long covered_ = 0;  // the pixels of its spans
  std::vector<Rect> rects_;
};

}  // namespace screen::sdl
