#pragma once
// The picture a frontend shows: 640 x 400 pixels, four bytes each in the order R, G, B, A.

#include <array>
#include <cstdint>

#include "geometry.h"

namespace screen {

struct Frame {
  static constexpr int kBytesPerPixel = 4;
  static constexpr int kPitch = kWidth * kBytesPerPixel;  // bytes per row
  std::array<std::uint8_t, static_cast<std::size_t>(kPitch) * kHeight> rgba{};
};

}  // namespace screen
