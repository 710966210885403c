#include "pixel_rows.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace screen::sdl {
namespace {

constexpr std::size_t kPixelBytes = sizeof(std::uint32_t);
// Pixels compared at once, one bit each: a text cell's width, which changed rectangles are
// made of.
constexpr std::size_t kGroup = 8;

bool same_pixel(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, kPixelBytes) == 0;
}

// A bit for each of the 8 pixels at `a` and `b`, set where they differ: two compares of
// four pixels, their results packed into one byte a pixel.
std::uint32_t differing_group(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  const auto compare = [a, b](std::size_t i) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * 16));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * 16));
    return _mm_cmpeq_epi32(x, y);
  };
  const __m128i words = _mm_packs_epi32(compare(0), compare(1));
  return ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(words, words))) & 0xFF;
#else
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < kGroup; ++i) {
    if (!same_pixel(a + i * kPixelBytes, b + i * kPixelBytes)) mask |= 1U << i;
  }
  return mask;
#endif
}

// The same for the `count` (fewer than 8) pixels at the end of a row.
std::uint32_t differing_tail(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!same_pixel(a + i * kPixelBytes, b + i * kPixelBytes)) mask |= 1U << i;
  }
  return mask;
}

// Adds pixel run [begin, end) to `runs`, joined to the last run when close to it.
void add_run(std::size_t begin, std::size_t end, std::vector<PixelRun>& runs) {
  if (!runs.empty() && begin - runs.back().end < kJoinedGap) {
    runs.back().end = end;
  } else {
    runs.push_back({begin, end});
  }
}

// Adds the runs of set bits of `mask` (8 bits at most), whose bit 0 is pixel `base`.
void add_runs(std::uint32_t mask, std::size_t base, std::vector<PixelRun>& runs) {
  std::size_t at = base;  // the pixel of mask's bit 0
  while (mask != 0) {
    const auto begin = static_cast<std::size_t>(std::countr_zero(mask));
    const auto length = static_cast<std::size_t>(std::countr_one(mask >> begin));
    add_run(at + begin, at + begin + length, runs);
    mask >>= begin + length;  // at most 8 + 8 bits: never the whole width of the word
    at += begin + length;
  }
}

// The first of `count` pixels in which `a` and `b` differ, or `count`; four at a time
// while they are the same.
std::size_t first_difference(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
  std::size_t i = 0;
  while (i + 4 <= count && std::memcmp(a + i, b + i, 16) == 0) i += 4;
  while (i < count && a[i] == b[i]) ++i;
  return i;
}

// How many of `count` pixels at the end of `a` and `b` are the same.
std::size_t same_at_end(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
  std::size_t same = 0;
  while (same + 4 <= count && std::memcmp(a + count - same - 4, b + count - same - 4, 16) == 0) {
    same += 4;
  }
  while (same < count && a[count - same - 1] == b[count - same - 1]) ++same;
  return same;
}

}  // namespace

PixelRun differing_span(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
  const std::size_t begin = first_difference(a, b, count);
  if (begin == count) return {};
  return {begin, count - same_at_end(a + begin, b + begin, count - begin)};
}

void differing_runs(const std::uint32_t* a32, const std::uint32_t* b32, std::size_t count,
                    std::vector<PixelRun>& runs) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(a32);
  const auto* b = reinterpret_cast<const std::uint8_t*>(b32);
  runs.clear();
  std::size_t i = 0;
  for (; i + kGroup <= count; i += kGroup) {
    const std::uint32_t mask = differing_group(a + i * kPixelBytes, b + i * kPixelBytes);
    if (mask != 0) add_runs(mask, i, runs);
  }
  if (i < count)
    add_runs(differing_tail(a + i * kPixelBytes, b + i * kPixelBytes, count - i), i, runs);
}

}  // namespace screen::sdl
