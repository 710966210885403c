/*
 * Turns pixel rectangles into cell flags and the flags back into a short list of pixel rectangles.
 * any_ is set along with the flags, so that add() and rects() can return at once when nothing is
 * marked.
 */
#include "change_map.h"

namespace screen {

void ChangeMap::mark_rect(const Rect& rect) {
  const Rect on_screen = intersect(rect, kWholeScreen);
  if (on_screen.width == 0) return;
  const int right = on_screen.x + on_screen.width;
  const int bottom = on_screen.y + on_screen.height;
  // Division rounds down to the cell holding the first pixel, and `bottom` is exclusive: y 15 with
  // height 2 gives bottom 17 and marks rows 0 and 1.
  for (int row = on_screen.y / kCellHeight; row * kCellHeight < bottom; ++row) {
    for (int column = on_screen.x / kCellWidth; column * kCellWidth < right; ++column) {
      cells_[index(column, row)] = 1;
    }
  }
  any_ = true;
}

void ChangeMap::add(const ChangeMap& other) {
  if (!other.any_) return;
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] |= other.cells_[i];
  any_ = true;
}

std::vector<Rect> ChangeMap::rects() const {
  std::vector<Rect> out;
  if (!any_) return out;
  // Rectangles that end at the row before the current one and may grow down into it.
  std::vector<std::size_t> open;
  std::vector<std::size_t> still_open;
  for (int row = 0; row < kRows; ++row) {
    still_open.clear();
    for (int column = 0; column < kColumns;) {
      if (cells_[index(column, row)] == 0) {
        ++column;
        continue;
      }
      int end = column;
      while (end < kColumns && cells_[index(end, row)] != 0) ++end;
      const Rect run{column * kCellWidth, row * kCellHeight, (end - column) * kCellWidth,
                     kCellHeight};
      bool grown = false;
      for (const std::size_t i : open) {
        Rect& above = out[i];
        // Only an identical span may grow: columns 2-4 above columns 2-5 stay two rectangles,
        // since one would take in an unmarked cell.
        if (above.x == run.x && above.width == run.width) {
          above.height += kCellHeight;
          still_open.push_back(i);
          grown = true;
          break;
        }
      }
      if (!grown) {
        still_open.push_back(out.size());
        out.push_back(run);
      }
      column = end;
    }
    // A rectangle that no run continued drops out here, so a gap of one row ends it.
    open.swap(still_open);
  }
  return out;
}

}  // namespace screen
