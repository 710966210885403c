#pragma once
// The part of the picture that changed since it was last shown, gathered over any number of
// frames: the union of their changed rectangles, kept cell by cell (8 x 16 pixels, the grain
// the runtime reports changes in; a rectangle that is not cell-aligned marks every cell it
// touches). Handed back as few rectangles as rows of cells allow.

#include <array>
#include <span>
#include <vector>

#include "screen/geometry.h"

namespace screen::sdl {

class ChangedArea {
 public:
  // Adds `rects` (picture pixels; the parts outside the picture are ignored).
  void add(std::span<const Rect> rects);
  void add_all();
  bool empty() const { return empty_; }
  // The changed part as rectangles in picture pixels, which do not overlap; then empty.
  std::vector<Rect> take();

 private:
  bool& cell(int row, int column) {
    return cells_[static_cast<std::size_t>(row * kColumns + column)];
  }

  std::array<bool, kColumns * kRows> cells_{};
  bool empty_ = true;
};

}  // namespace screen::sdl
