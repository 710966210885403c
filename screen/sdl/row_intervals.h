#pragma once
// The rows of a set of rectangles, top down, each as the runs of pixels that the rectangles
// cover in it, left to right: the order in which the painter compares and converts what
// changed, so that every row of the picture it keeps is touched once, in one pass, and the
// runs that differ come to RowSpans in the order it joins them best.

#include <functional>
#include <span>
#include <vector>

#include "screen/geometry.h"

namespace screen::sdl {

class RowIntervals {
 public:
  // Calls `run(y, begin, end)` for every run of pixels [begin, end) of row y covered by
  // `rects`, rows top down and runs left to right; touching or overlapping rectangles make
  // one run.
  void visit(std::span<const Rect> rects, const std::function<void(int, int, int)>& run);

 private:
  std::vector<Rect> pieces_;  // the rectangles cut at the text rows' edges
};

}  // namespace screen::sdl
