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
    const auto column = static_cast<unsigned>(x), row = static_cast<unsigned>(y);
    cells_[index(column / kCellWidth, row / kCellHeight)] |=
        1U << (column % kCellWidth) | 1U << (kRowBits + row % kCellHeight);
    marked_rows_ |= 1U << (row / kCellHeight);
  }
  // Marks every pixel of the part of `rect` on the screen.
  void mark_rect(const Rect& rect);
  // Marks every pixel of a cell.
  void mark_cell(CellPosition cell) {
    cells_[index(cell.column, cell.row)] = kWholeCell;
    marked_rows_ |= 1U << cell.row;
  }
  void mark_all() {
    cells_.fill(kWholeCell);
    marked_rows_ = kAllRows;
  }
  // Marks every pixel that `other` marks.
  void add(const ChangeMap& other);
  // Touches only the rows of cells marked.
  void clear();

  bool any() const { return marked_rows_ != 0; }
  bool marked(CellPosition cell) const { return cells_[index(cell.column, cell.row)] != 0; }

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
  // The pixels of a cell marked, as the box around them: a bit for each of its columns that
  // holds one (bit 0 the leftmost), and above them a bit for each of its rows that does.
  // Marking a pixel is then one OR.
  static constexpr int kRowBits = kCellWidth;
  static constexpr std::uint32_t kWholeCell = (1U << (kRowBits + kCellHeight)) - 1;
  static constexpr std::uint32_t columns(int first, int end) { return (1U << end) - (1U << first); }
  static constexpr std::uint32_t rows(int first, int end) {
    return ((1U << end) - (1U << first)) << kRowBits;
  }

  // The cells of row `row`.
  std::uint32_t* row_cells(int row) { return cells_.data() + index(0, row); }
  const std::uint32_t* row_cells(int row) const { return cells_.data() + index(0, row); }
  static constexpr std::size_t index(unsigned column, unsigned row) {
    return static_cast<std::size_t>(row) * kColumns + column;
  }
  static constexpr std::size_t index(int column, int row) {
    return index(static_cast<unsigned>(column), static_cast<unsigned>(row));
  }
  // The rectangle of a cell's box.
  Rect box_rect(int column, int row) const;
  // Joins each rectangle of `rects`, made row of cells by row, to one ending right above it
  // that spans the same columns, where both are runs of whole cells.
  static std::vector<Rect> join_down(const std::vector<Rect>& rects);

  std::array<std::uint32_t, static_cast<std::size_t>(kColumns) * kRows> cells_{};
  // A bit for each row of cells that holds a marked cell: what clearing, adding and the
  // rectangles look at, so that a frame's bookkeeping touches the rows it changed.
  std::uint32_t marked_rows_ = 0;
  static constexpr std::uint32_t kAllRows = (1U << kRows) - 1;
};

}  // namespace screen
