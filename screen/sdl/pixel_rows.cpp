#include "pixel_rows.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace screen::sdl {
namespace {

constexpr std::size_t kPixelBytes = 4;
constexpr std::size_t kChunk = 64;  // pixels compared at once, one bit each

// A bit for each of the `count` (at most 64) pixels at `a` and `b`, set where they differ.
std::uint64_t differing_mask(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::uint64_t mask = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * kPixelBytes));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * kPixelBytes));
    const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, y)));
    mask |= static_cast<std::uint64_t>(~same & 0xF) << i;
  }
#endif
  for (; i < count; ++i) {
    if (std::memcmp(a + i * kPixelBytes, b + i * kPixelBytes, kPixelBytes) != 0) {
      mask |= std::uint64_t{1} << i;
    }
  }
  return mask;
}

// Whether the 64 pixels at `a` and `b` are the same: their words' differences ORed
// together, which the compiler turns into vector code without a branch per word.
bool same_chunk(const std::uint8_t* a, const std::uint8_t* b) {
  constexpr std::size_t kWords = kChunk * kPixelBytes / sizeof(std::uint64_t);
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < kWords; ++i) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a + i * sizeof x, sizeof x);
    std::memcpy(&y, b + i * sizeof y, sizeof y);
    differ |= x ^ y;
  }
  return differ == 0;
}

// Adds pixel run [begin, end) to `runs`, joined to the last run when close to it.
void add_run(std::size_t begin, std::size_t end, std::vector<PixelRun>& runs) {
  if (!runs.empty() && begin - runs.back().end < kJoinedGap) {
    runs.back().end = end;
  } else {
    runs.push_back({begin, end});
  }
}

// Adds the runs of set bits of `mask`, whose bit 0 is pixel `base`.
void add_runs(std::uint64_t mask, std::size_t base, std::vector<PixelRun>& runs) {
  std::size_t at = 0;  // bits below `at` are done
  while (mask != 0) {
    const auto begin = static_cast<std::size_t>(std::countr_zero(mask));
    const auto length = static_cast<std::size_t>(std::countr_one(mask >> begin));
    add_run(base + at + begin, base + at + begin + length, runs);
    const std::size_t done = begin + length;
    mask = done < 64 ? mask >> done : 0;
    at += done;
  }
}

}  // namespace

void differing_runs(const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                    std::vector<PixelRun>& runs) {
  runs.clear();
  for (std::size_t i = 0; i < count; i += kChunk) {
    const std::size_t chunk = count - i < kChunk ? count - i : kChunk;
    if (chunk == kChunk && same_chunk(a + i * kPixelBytes, b + i * kPixelBytes)) continue;
    const std::uint64_t mask = differing_mask(a + i * kPixelBytes, b + i * kPixelBytes, chunk);
    if (mask != 0) add_runs(mask, i, runs);
  }
}

}  // namespace screen::sdl
