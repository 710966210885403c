#include "change_map.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace screen {

void ChangeMap::mark_rect(const Rect& rect) {
  const Rect on_screen = intersect(rect, kWholeScreen);
  if (on_screen.width == 0) return;
  const int right = on_screen.x + on_screen.width;
  const int bottom = on_screen.y + on_screen.height;
  const int first_column = on_screen.x / kCellWidth, last_column = (right - 1) / kCellWidth;
  const int first_row = on_screen.y / kCellHeight, last_row = (bottom - 1) / kCellHeight;
  // The columns of the first cell, of those between and of the last; the same for rows.
  const auto mask = [](int first, int last, int at, int begin, int end, int size) {
    return std::pair{at == first ? begin - first * size : 0, at == last ? end - last * size : size};
  };
  for (int row = first_row; row <= last_row; ++row) {
    const auto [top, end_row] = mask(first_row, last_row, row, on_screen.y, bottom, kCellHeight);
    const std::uint32_t row_bits = rows(top, end_row);
    for (int column = first_column; column <= last_column; ++column) {
      const auto [left, end_column] =
          mask(first_column, last_column, column, on_screen.x, right, kCellWidth);
      cells_[index(column, row)] |= row_bits | columns(left, end_column);
    }
    marked_rows_ |= 1U << row;
  }
}

void ChangeMap::add(const ChangeMap& other) {
  for (std::uint32_t rows = other.marked_rows_; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    std::uint32_t* into = row_cells(row);
    const std::uint32_t* from = other.row_cells(row);
    for (int column = 0; column < kColumns; ++column) into[column] |= from[column];
  }
  marked_rows_ |= other.marked_rows_;
}

void ChangeMap::clear() {
  for (std::uint32_t rows = marked_rows_; rows != 0; rows &= rows - 1)
    std::fill_n(row_cells(std::countr_zero(rows)), kColumns, 0U);
  marked_rows_ = 0;
}

Rect ChangeMap::box_rect(int column, int row) const {
  const std::uint32_t cell = cells_[index(column, row)];
  const std::uint32_t column_bits = cell & columns(0, kCellWidth);
  const std::uint32_t row_bits = cell >> kRowBits;
  const int left = std::countr_zero(column_bits);
  const int top = std::countr_zero(row_bits);
  const auto width = static_cast<int>(std::bit_width(column_bits));
  const auto height = static_cast<int>(std::bit_width(row_bits));
  return {column * kCellWidth + left, row * kCellHeight + top, width - left, height - top};
}

std::vector<Rect> ChangeMap::rects() const {
  std::vector<Rect> runs;
  for (std::uint32_t rows = marked_rows_; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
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
  for (std::uint32_t rows = marked_rows_; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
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
