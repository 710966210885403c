#pragma once
// Which parts of the screen changed since they were last shown, one flag for each text cell
// (8 x 16 pixels). Drawing marks the cells its pixels fall in, text marks the cells it
// writes; composing a frame then touches only the marked cells, and a frontend sends only
// their rectangles on, so that the cost of a frame follows what changed, not the screen's
// size. A frontend that shows fewer frames than it is given gathers their rectangles here
// too, and the GIF writer the cells where two pictures may differ.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace screen {

class ChangeMap {
 public:
  // Everything counts as changed at first: nothing has been shown yet.
  ChangeMap() { mark_all(); }

  // Marks the cell that pixel (x, y), which must be on the screen, falls in.
  void mark_pixel(int x, int y) {
    cells_[index(x / kCellWidth, y / kCellHeight)] = 1;
    any_ = true;
  }
  // Marks every cell that the part of `rect` (pixels) on the screen touches.
  void mark_rect(const Rect& rect);
  void mark_cell(CellPosition cell) {
    cells_[index(cell.column, cell.row)] = 1;
    any_ = true;
  }
  void mark_all() {
    cells_.fill(1);
    any_ = true;
  }
  // Marks every cell that `other` marks.
  void add(const ChangeMap& other);
  void clear() {
    cells_.fill(0);
    any_ = false;
  }

  bool any() const { return any_; }
  bool marked(CellPosition cell) const { return cells_[index(cell.column, cell.row)] != 0; }

  // The marked area as few rectangles, in pixels: runs of marked cells along each row, and
  // runs that span the same columns on consecutive rows joined into one.
  std::vector<Rect> rects() const;
  // rects(), then clear().
  std::vector<Rect> take() {
    std::vector<Rect> out = rects();
    clear();
    return out;
  }

 private:
  static constexpr std::size_t index(int column, int row) {
    return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
  }
  std::array<std::uint8_t, static_cast<std::size_t>(kColumns) * kRows> cells_{};
  bool any_ = false;
};

}  // namespace screen
