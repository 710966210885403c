#pragma once
// The drawing: one colour index (0-15) per pixel of the 640 x 400 screen.

#include <array>
#include <cstdint>

#include "geometry.h"

namespace screen {

class Framebuffer {
 public:
  static constexpr bool contains(int x, int y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }

  std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, std::uint8_t colour) { pixels_[index(x, y)] = colour; }
  void toggle(int x, int y, std::uint8_t colour) { pixels_[index(x, y)] ^= colour; }
  void fill(std::uint8_t colour) { pixels_.fill(colour); }
  // Every pixel, row by row from the top.
  const std::uint8_t* data() const { return pixels_.data(); }
  static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

  bool operator==(const Framebuffer&) const = default;

 private:
  static constexpr std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
  }
  std::array<std::uint8_t, kPixels> pixels_{};
};

}  // namespace screen
