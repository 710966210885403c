#include "changed_area.h"

#include <algorithm>

namespace screen::sdl {

void ChangedArea::add(std::span<const Rect> rects) {
  for (const Rect& rect : rects) {
    const int left = std::max(0, rect.x) / kCellWidth;
    const int top = std::max(0, rect.y) / kCellHeight;
    // One past the last cell touched.
    const int right = (std::min(kWidth, rect.x + rect.width) + kCellWidth - 1) / kCellWidth;
    const int bottom = (std::min(kHeight, rect.y + rect.height) + kCellHeight - 1) / kCellHeight;
    for (int row = top; row < bottom; ++row) {
      for (int column = left; column < right; ++column) cell(row, column) = true;
    }
    if (left < right && top < bottom) empty_ = false;
  }
}

void ChangedArea::add_all() {
  cells_.fill(true);
  empty_ = false;
}

std::vector<Rect> ChangedArea::take() {
  // Runs of changed cells along each row; a run that continues one of the same columns in the
  // row above grows that rectangle downwards.
  std::vector<Rect> out;
  std::vector<std::size_t> open;  // rectangles that end at the row above
  for (int row = 0; row < kRows; ++row) {
    std::vector<std::size_t> next;
    for (int column = 0; column < kColumns;) {
      if (!cell(row, column)) {
        ++column;
        continue;
      }
      const int begin = column;
      while (column < kColumns && cell(row, column)) cell(row, column++) = false;
      const Rect run{begin * kCellWidth, row * kCellHeight, (column - begin) * kCellWidth,
                     kCellHeight};
      const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return out[i].x == run.x && out[i].width == run.width;
      });
      if (above != open.end()) {
        out[*above].height += kCellHeight;
        next.push_back(*above);
      } else {
        next.push_back(out.size());
        out.push_back(run);
      }
    }
    open = std::move(next);
  }
  empty_ = true;
  return out;
}

}  // namespace screen::sdl
