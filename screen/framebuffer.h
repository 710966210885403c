#pragma once
// The drawing: one colour index (0-15) per pixel of the 640 x 400 screen. Every write marks
// the cell it falls in as changed.

#include <array>
#include <cstdint>
#include <cstring>

#include "change_map.h"
#include "geometry.h"

namespace screen {

class Framebuffer {
 public:
  static constexpr bool contains(int x, int y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }

  std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, std::uint8_t colour) {
    pixels_[index(x, y)] = colour;
    changes_.mark_pixel(x, y);
  }
  void toggle(int x, int y, std::uint8_t colour) {
    pixels_[index(x, y)] ^= colour;
    changes_.mark_pixel(x, y);
  }
  // Pixels x1 to x2 of row y, or y1 to y2 of column x (inclusive, all on the screen), as
  // set() and toggle() would make them one by one, with each cell marked once.
  void set_row(int x1, int x2, int y, std::uint8_t colour) {
    std::memset(&pixels_[index(x1, y)], colour, static_cast<std::size_t>(x2 - x1 + 1));
    mark_cells(x1, y, x2, y);
  }
  void toggle_row(int x1, int x2, int y, std::uint8_t colour) {
    for (std::size_t i = index(x1, y); i <= index(x2, y); ++i) pixels_[i] ^= colour;
    mark_cells(x1, y, x2, y);
  }
  void set_column(int x, int y1, int y2, std::uint8_t colour) {
    for (std::size_t i = index(x, y1); i <= index(x, y2); i += kWidth) pixels_[i] = colour;
    mark_cells(x, y1, x, y2);
  }
  void toggle_column(int x, int y1, int y2, std::uint8_t colour) {
    for (std::size_t i = index(x, y1); i <= index(x, y2); i += kWidth) pixels_[i] ^= colour;
    mark_cells(x, y1, x, y2);
  }
  void fill(std::uint8_t colour) {
    pixels_.fill(colour);
    changes_.mark_all();
  }
  // Every pixel, row by row from the top.
  const std::uint8_t* data() const { return pixels_.data(); }
  static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

  // The cells written since the changes were last cleared.
  const ChangeMap& changes() const { return changes_; }
  void clear_changes() { changes_.clear(); }
  void mark_all_changed() { changes_.mark_all(); }

  // Two drawings are equal when their pixels are.
  bool operator==(const Framebuffer& other) const { return pixels_ == other.pixels_; }

 private:
  static constexpr std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
  }
  // Marks the cells of the pixels from (x1, y1) to (x2, y2), a rectangle.
  void mark_cells(int x1, int y1, int x2, int y2) {
    for (int row = y1 / kCellHeight; row <= y2 / kCellHeight; ++row) {
      for (int column = x1 / kCellWidth; column <= x2 / kCellWidth; ++column)
        changes_.mark_cell({column, row});
    }
  }
  std::array<std::uint8_t, kPixels> pixels_{};
  ChangeMap changes_;
};

}  // namespace screen
