#include "change_map.h"

#include <algorithm>

namespace screen {

void ChangeMap::mark_rect(const Rect& rect) {
  const Rect on_screen = intersect(rect, kWholeScreen);
  if (on_screen.width == 0) return;
  const int right = on_screen.x + on_screen.width;
  const int bottom = on_screen.y + on_screen.height;
  for (int row = on_screen.y / kCellHeight; row * kCellHeight < bottom; ++row) {
    const int top = row * kCellHeight;
    for (int column = on_screen.x / kCellWidth; column * kCellWidth < right; ++column) {
      const int left = column * kCellWidth;
      widen(index(column, row),
            {static_cast<std::uint8_t>(std::max(on_screen.x, left) - left),
             static_cast<std::uint8_t>(std::min(right, left + kCellWidth) - left),
             static_cast<std::uint8_t>(std::max(on_screen.y, top) - top),
             static_cast<std::uint8_t>(std::min(bottom, top + kCellHeight) - top)});
    }
  }
  any_ = true;
}

void ChangeMap::add(const ChangeMap& other) {
  if (!other.any_) return;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (other.boxes_[i].right != 0) widen(i, other.boxes_[i]);
  }
  any_ = true;
}

void ChangeMap::widen(std::size_t i, const Box& box) {
  Box& into = boxes_[i];
  into.left = std::min(into.left, box.left);
  into.right = std::max(into.right, box.right);
  into.top = std::min(into.top, box.top);
  into.bottom = std::max(into.bottom, box.bottom);
}

Rect ChangeMap::box_rect(int column, int row) const {
  const Box& box = boxes_[index(column, row)];
  return {column * kCellWidth + box.left, row * kCellHeight + box.top, box.right - box.left,
          box.bottom - box.top};
}

std::vector<Rect> ChangeMap::rects() const {
  std::vector<Rect> runs;
  if (!any_) return runs;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns;) {
      if (!marked({column, row})) {
        ++column;
        continue;
      }
      int end = column;
      while (end < kColumns && marked({end, row})) ++end;
      runs.push_back(
          {column * kCellWidth, row * kCellHeight, (end - column) * kCellWidth, kCellHeight});
      column = end;
    }
  }
  return join_down(runs);
}

std::vector<Rect> ChangeMap::pixel_rects() const {
  std::vector<Rect> runs;
  if (!any_) return runs;
  for (int row = 0; row < kRows; ++row) {
    bool run_open = false;  // the last of `runs` is in this row and may grow to the right
    for (int column = 0; column < kColumns; ++column) {
      if (!marked({column, row})) {
        run_open = false;
        continue;
      }
      const Rect box = box_rect(column, row);
      Rect* last = run_open ? &runs.back() : nullptr;
      if (last != nullptr && last->x + last->width == box.x && last->y == box.y &&
          last->height == box.height) {
        last->width += box.width;
      } else {
        runs.push_back(box);
      }
      run_open = true;
    }
  }
  return join_down(runs);
}

std::vector<Rect> ChangeMap::join_down(const std::vector<Rect>& runs) {
  std::vector<Rect> out;
  // Rectangles that end where the current row of cells begins, and may grow down into it.
  std::vector<std::size_t> open;
  std::vector<std::size_t> still_open;
  int row = -1;
  for (const Rect& run : runs) {
    if (const int run_row = run.y / kCellHeight; run_row != row) {
      // Only rectangles ending at the bottom of the row just left may grow into the next.
      open.swap(still_open);
      still_open.clear();
      if (run_row != row + 1) open.clear();
      row = run_row;
    }
    const auto grows = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
      const Rect& above = out[i];
      return above.x == run.x && above.width == run.width && above.y + above.height == run.y;
    });
    std::size_t at = out.size();
    if (grows != open.end()) {
      at = *grows;
      out[at].height += run.height;
      open.erase(grows);
    } else {
      out.push_back(run);
    }
    if (run.y + run.height == (row + 1) * kCellHeight) still_open.push_back(at);
  }
  return out;
}

}  // namespace screen
