#pragma once
// The changed pixels of a picture's rows, gathered into few rectangles for scaling. Spans come
// row by row, top down, and left to right in a row. A span joins a rectangle that ends on the
// row above or on its own row while that rectangle stays within twice the pixels its spans
// cover (and a little): a sloping line then costs a strip along it rather than the box around
// it, an outline's two edges two strips, and a block one rectangle.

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
  struct Growing {
    Rect rect;
    long covered;  // the pixels of its spans
  };
  // Closes the rectangles that end above the row over row y: no span of a row below can
  // join them any more. (The spans of another changed rectangle may start higher up again;
  // theirs join only the rectangles that end right above them.)
  void close_above(int y);

  std::vector<Growing> open_;
  int row_ = -1;  // of the span added last
  std::vector<Rect> rects_;
};

}  // namespace screen::sdl
