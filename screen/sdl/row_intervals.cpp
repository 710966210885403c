#include "row_intervals.h"

#include <algorithm>

namespace screen::sdl {

void RowIntervals::visit(std::span<const Rect> rects,
                         const std::function<void(int, int, int)>& run) {
  // Cut at the text rows' edges, so that the pieces of one band of rows can be gone through
  // row by row without looking at every other rectangle.
  pieces_.clear();
  for (const Rect& rect : rects) {
    if (rect.width <= 0 || rect.height <= 0) continue;
    const int bottom = rect.y + rect.height;
    for (int y = rect.y; y < bottom;) {
      const int end = std::min(bottom, (y / kCellHeight + 1) * kCellHeight);
      pieces_.push_back({rect.x, y, rect.width, end - y});
      y = end;
    }
  }
  const auto band = [](const Rect& rect) { return rect.y / kCellHeight; };
  std::sort(pieces_.begin(), pieces_.end(), [&band](const Rect& a, const Rect& b) {
    return band(a) != band(b) ? band(a) < band(b) : a.x < b.x;
  });
  for (auto first = pieces_.begin(); first != pieces_.end();) {
    const auto last = std::find_if(first, pieces_.end(),
                                   [&](const Rect& piece) { return band(piece) != band(*first); });
    int top = first->y, bottom = first->y + first->height;
    for (auto piece = first; piece != last; ++piece) {
      top = std::min(top, piece->y);
      bottom = std::max(bottom, piece->y + piece->height);
    }
    for (int y = top; y < bottom; ++y) {
      int begin = 0, end = -1;  // the run being gathered; none while end < 0
      for (auto piece = first; piece != last; ++piece) {
        if (y < piece->y || y >= piece->y + piece->height) continue;
        if (end >= piece->x) {
          end = std::max(end, piece->x + piece->width);
          continue;
        }
        if (end >= 0) run(y, begin, end);
        begin = piece->x;
        end = piece->x + piece->width;
      }
      if (end >= 0) run(y, begin, end);
    }
    first = last;
  }
}

}  // namespace screen::sdl
