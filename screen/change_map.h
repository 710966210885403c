#pragma once
// Which parts of the screen changed since they were last shown, for each text cell (8 x 16
// pixels) the box inside it around the pixels written. Drawing marks the pixels it writes,
// text marks the cells it writes; composing a frame then touches only those boxes, and a
// frontend sends only their rectangles on, so that the cost of a frame follows what changed,
// not the screen's size. A frontend that shows fewer frames than it is given gathers their
// rectangles here too, and the GIF writer the cells where two pictures may differ.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace screen {

class ChangeMap {
 public:
  // Everything counts as changed at first: nothing has been shown yet.
  ChangeMap() { mark_all(); }

  // Marks pixel (x, y), which must be on the screen.
  void mark_pixel(int x, int y) {
    Box& box = boxes_[index(x / kCellWidth, y / kCellHeight)];
    const auto left = static_cast<std::uint8_t>(x % kCellWidth);
    const auto top = static_cast<std::uint8_t>(y % kCellHeight);
    if (left < box.left) box.left = left;
    if (left >= box.right) box.right = static_cast<std::uint8_t>(left + 1);
    if (top < box.top) box.top = top;
    if (top >= box.bottom) box.bottom = static_cast<std::uint8_t>(top + 1);
    any_ = true;
  }
  // Marks every pixel of the part of `rect` on the screen.
  void mark_rect(const Rect& rect);
  // Marks every pixel of a cell.
  void mark_cell(CellPosition cell) {
    boxes_[index(cell.column, cell.row)] = kWholeCell;
    any_ = true;
  }
  void mark_all() {
    boxes_.fill(kWholeCell);
    any_ = true;
  }
  // Marks every pixel that `other` marks.
  void add(const ChangeMap& other);
  void clear() {
    boxes_.fill(kNoPixel);
    any_ = false;
  }

  bool any() const { return any_; }
  bool marked(CellPosition cell) const { return boxes_[index(cell.column, cell.row)].right != 0; }

  // The marked cells as few rectangles, in pixels: runs of marked cells along each row, and
  // runs that span the same columns on consecutive rows joined into one.
  std::vector<Rect> rects() const;
  // The marked pixels' boxes as rectangles, in pixels, each inside one row of cells but for
  // whole cells: each cell's box, joined to its neighbour on the left when both span the
  // same rows and meet at the cells' edge, and such runs of whole cells on consecutive rows
  // joined as rects() joins them. They cover every marked pixel, and only marked cells.
  std::vector<Rect> pixel_rects() const;
  // rects(), then clear().
  std::vector<Rect> take() {
    std::vector<Rect> out = rects();
    clear();
    return out;
  }
  // pixel_rects(), then clear().
  std::vector<Rect> take_pixels() {
    std::vector<Rect> out = pixel_rects();
    clear();
    return out;
  }

 private:
  // The pixels of a cell marked: columns [left, right) and rows [top, bottom) of it; none
  // when right is 0.
  struct Box {
    std::uint8_t left, right, top, bottom;
  };
  static constexpr Box kWholeCell{0, kCellWidth, 0, kCellHeight};
  static constexpr Box kNoPixel{kCellWidth, 0, kCellHeight, 0};

  static constexpr std::size_t index(int column, int row) {
    return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
  }
  // Adds the pixels of `box` to the cell at `i`.
  void widen(std::size_t i, const Box& box);
  // The rectangle of cell `i`'s box.
  Rect box_rect(int column, int row) const;
  // Joins each rectangle of `rects`, made row of cells by row, to one ending right above it
  // that spans the same columns, where both are runs of whole cells.
  static std::vector<Rect> join_down(const std::vector<Rect>& rects);

  std::array<Box, static_cast<std::size_t>(kColumns) * kRows> boxes_{};
  bool any_ = false;
};

}  // namespace screen
