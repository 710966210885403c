#pragma once
// The drawing: one colour index (0-15) per pixel of the 640 x 400 screen. Every write marks
// the cell it falls in as changed.

#include <array>
#include <cstdint>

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

  // Two drawings are equal when their pixels are.
  bool operator==(const Framebuffer& other) const { return pixels_ == other.pixels_; }

 private:
  static constexpr std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
  }
  std::array<std::uint8_t, kPixels> pixels_{};
  ChangeMap changes_;
};

}  // namespace screen
