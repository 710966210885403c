#pragma once
// Where two rows of 32-bit pixels differ. Most rows of a changed cell band are as they were,
// and the rest differ in a few short runs (a line crossing the row, an outline's two edges):
// the span from the first difference to the last is found from both ends, four pixels at a
// time, and where it is long, the runs inside it, eight pixels at a time as a mask of one bit
// a pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace screen::sdl {

// The pixels [begin, end) of a row.
struct PixelRun {
  std::size_t begin = 0, end = 0;
};

// The span of `count` pixels that holds every pixel in which `a` and `b` differ; empty
// (begin == end) when the rows are the same.
PixelRun differing_span(const std::uint32_t* a, const std::uint32_t* b, std::size_t count);

// Sets `runs` to the runs of pixels of `count` in which `a` and `b` differ, left to right;
// runs fewer than kJoinedGap pixels apart are one run. Empty when the rows are the same.
void differing_runs(const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                    std::vector<PixelRun>& runs);

// Same pixels between two differences that are not worth a run of their own: each run
// costs a scaling call and a rectangle's bookkeeping.
constexpr std::size_t kJoinedGap = 16;

}  // namespace screen::sdl
