#pragma once
// Where two rows of 32-bit pixels differ, found 64
// pixels at a time as a mask of one bit a pixel: most rows of a changed cell band are as
// they were, and the rest differ in a few short runs (a line crossing the row, an outline's
// two edges).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace screen::sdl {

// The pixels [begin, end) of a row.
struct PixelRun {
  std::size_t begin = 0, end = 0;
};

// Sets `runs` to the runs of pixels of `count` in which `a` and `b` differ, left to right;
// runs fewer than kJoinedGap pixels apart are one run. Empty when the rows are the same.
void differing_runs(const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                    std::vector<PixelRun>& runs);

// Same pixels between two differences that are not worth a run of their own: each run
// costs a scaling call and a rectangle's bookkeeping.
constexpr std::size_t kJoinedGap = 16;

}  // namespace screen::sdl
