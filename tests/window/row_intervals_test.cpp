// The rows of the changed rectangles as the painter goes through them: top down, left to
// right, each pixel once, touching rectangles as one run.

#include "screen/sdl/row_intervals.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace screen::sdl {
namespace {

using Runs = std::vector<std::tuple<int, int, int>>;  // y, begin, end

TEST(RowIntervals, GoesThroughEveryRowTopDownAndLeftToRight) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    Runs expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one rectangle", {{3, 5, 4, 2}}, {{5, 3, 7}, {6, 3, 7}}},
      {"given right to left and bottom up",
       {{20, 17, 2, 1}, {10, 3, 2, 1}, {0, 3, 2, 1}},
       {{3, 0, 2}, {3, 10, 12}, {17, 20, 22}}},
      {"touching and overlapping ones are one run",
       {{0, 0, 4, 1}, {4, 0, 4, 1}, {6, 0, 5, 1}},
       {{0, 0, 11}}},
      {"a tall one across text rows, beside short ones",
       {{0, 14, 1, 4}, {5, 15, 1, 1}, {5, 16, 1, 1}},
       {{14, 0, 1}, {15, 0, 1}, {15, 5, 6}, {16, 0, 1}, {16, 5, 6}, {17, 0, 1}}},
      {"an empty one is skipped", {{4, 4, 0, 3}, {1, 1, 1, 1}}, {{1, 1, 2}}},
  };
  RowIntervals rows;
  for (const Case& c : cases) {
    Runs found;
    rows.visit(c.rects, [&found](int y, int begin, int end) { found.emplace_back(y, begin, end); });
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace screen::sdl
