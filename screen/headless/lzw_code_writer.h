#pragma once
// The LZW codes of one GIF image packed as the format stores them: each code in the number of
// bits it is given, least significant bit first, the bytes in sub-blocks of at most 255 after
// the minimum code size, ended by an empty sub-block.
//
// start() begins an image's data, put() adds its codes in order, and finish() gives the bytes
// that follow the image descriptor. One writer serves every image of a GIF: its buffers are
// kept, so that an image allocates nothing once they have grown.

#include <cstdint>
#include <span>
#include <vector>

namespace screen::headless {

class LzwCodeWriter {
 public:
  // Starts an image whose codes begin `minimum_size` + 1 bits wide.
  void start(int minimum_size);
  // Adds `code`, which fits in `width` bits (at most 12).
  void put(int code, int width) {
    bits_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    if (count_ >= 32) {
      const auto word = static_cast<std::uint32_t>(bits_);
      packed_.insert(
          packed_.end(),
          {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
           static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)});
      bits_ >>= 32;
      count_ -= 32;
    }
  }
  // The image's data: the minimum code size, the codes in sub-blocks, the empty sub-block.
  std::span<const std::uint8_t> finish();

 private:
  static constexpr std::size_t kLongestBlock = 255;

  std::uint64_t bits_ = 0;  // codes not yet in packed_, the first in the lowest bits
  int count_ = 0;           // bits in bits_
  int minimum_size_ = 0;
  std::vector<std::uint8_t> packed_;  // the codes' bytes, not yet in sub-blocks
  std::vector<std::uint8_t> data_;    // what finish() gives
};

}  // namespace screen::headless
