#pragma once
// A table that the web page's build stores deflated, so that the WebAssembly download stays
// small; the native builds store their tables plain. The page's program inflates every such
// table into its target as it starts, before any glyph is read (screen/web/packed_tables.h),
// so that the readers see plain arrays in either build.
//
// The deflated bytes are a zlib stream of `count` values of `width` bytes each, stored as
// planes: the highest byte of every value, then the next, down to the lowest. With `delta`,
// each value is stored as its difference from the one before (modulo 2^(8 * width)). Planes
// and differences make the rows of glyphs and the runs of code points compress far better.

#include <cstdint>

namespace screen {

struct PackedTable {
  const std::uint8_t* deflated;
  std::uint32_t deflated_size;
  void* target;  // count * width bytes, little-endian values
  std::uint32_t count;
  std::uint32_t width;  // 1, 2 or 4
  std::uint32_t delta;  // 0 or 1
};

}  // namespace screen
