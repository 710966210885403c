/*
 * Flushes the bits still waiting and cuts the packed bytes into an image's sub-blocks; the span
 * returned lasts until the next finish().
 */
#include "lzw_code_writer.h"

#include <algorithm>

namespace screen::headless {

void LzwCodeWriter::start(int minimum_size) {
  minimum_size_ = minimum_size;
  bits_ = 0;
  count_ = 0;
  packed_.clear();
}

std::span<const std::uint8_t> LzwCodeWriter::finish() {
  // Zero bits pad the last byte: 10 bits left make two bytes and take count_ to -6, hence the
  // reset.
  for (; count_ > 0; count_ -= 8, bits_ >>= 8) packed_.push_back(static_cast<std::uint8_t>(bits_));
  count_ = 0;
  data_.clear();
  data_.push_back(static_cast<std::uint8_t>(minimum_size_));
  for (std::size_t at = 0; at < packed_.size(); at += kLongestBlock) {
    const std::size_t length = std::min(kLongestBlock, packed_.size() - at);
    data_.push_back(static_cast<std::uint8_t>(length));
    data_.insert(data_.end(), packed_.begin() + static_cast<std::ptrdiff_t>(at),
                 packed_.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  data_.push_back(0);
  return data_;
}

}  // namespace screen::headless
