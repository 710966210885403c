// Runs of differing pixels between two rows, across the 64-pixel chunks they are compared
// in, and the rectangles RowSpans gathers such runs into: every differing pixel must be
// covered, and an outline's two edges must stay apart.

#include "screen/sdl/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "screen/sdl/row_spans.h"

namespace screen::sdl {
namespace {

struct RunsCase {
  const char* name;
  std::size_t count;
  std::vector<std::size_t> differing;  // pixels that differ
  std::vector<std::pair<std::size_t, std::size_t>> runs;
};

class DifferingRunsTest : public testing::TestWithParam<RunsCase> {};

TEST_P(DifferingRunsTest, FindsTheRuns) {
  const RunsCase& c = GetParam();
  std::vector<std::uint32_t> a(c.count, 0x11223344), b = a;
  for (std::size_t i : c.differing) b[i] ^= 0x01000000;  // one channel's lowest bit
  std::vector<PixelRun> runs{{7, 9}};                    // replaced, not added to
  differing_runs(a.data(), b.data(), c.count, runs);
  std::vector<std::pair<std::size_t, std::size_t>> found;
  for (const PixelRun& run : runs) found.emplace_back(run.begin, run.end);
  EXPECT_EQ(found, c.runs);
  // The span around them all.
  const PixelRun span = differing_span(a.data(), b.data(), c.count);
  EXPECT_EQ(span.begin, c.runs.empty() ? 0 : c.runs.front().first);
  EXPECT_EQ(span.end, c.runs.empty() ? 0 : c.runs.back().second);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DifferingRunsTest,
    testing::Values(
        RunsCase{"same", 640, {}, {}},
        RunsCase{"first_and_last", 640, {0, 639}, {{0, 1}, {639, 640}}},
        RunsCase{"across_a_chunk_edge", 200, {62, 63, 64, 65}, {{62, 66}}},
        RunsCase{"close_ones_joined", 100, {10, 10 + kJoinedGap - 1}, {{10, 10 + kJoinedGap}}},
        RunsCase{"far_ones_apart",
                 100,
                 {10, 11 + kJoinedGap},
                 {{10, 11}, {11 + kJoinedGap, 12 + kJoinedGap}}},
        RunsCase{"short_row", 3, {2}, {{2, 3}}},
        RunsCase{"a_whole_chunk_and_the_tail",
                 100,
                 {0, 20, 40, 63, 64, 99},
                 {{0, 1}, {20, 21}, {40, 41}, {63, 65}, {99, 100}}}),
    [](const testing::TestParamInfo<RunsCase>& param_info) {
      return std::string(param_info.param.name);
    });

// The pixels covered by `rects`.
std::set<std::pair<int, int>> covered(const std::vector<Rect>& rects) {
  std::set<std::pair<int, int>> out;
  for (const Rect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) out.emplace(x, y);
    }
  }
  return out;
}

// An outline's two sloping edges, row by row, then a second changed rectangle higher up:
// every span is covered, the space between the edges is not, and the spans of the rectangle
// that starts higher up again land in rectangles of their own rows.
TEST(RowSpansTest, CoversEverySpanWithoutTheSpaceBetweenEdges) {
  RowSpans spans;
  std::set<std::pair<int, int>> expected;
  const auto add = [&](int y, int begin, int end) {
    spans.add(y, begin, end);
    for (int x = begin; x < end; ++x) expected.emplace(x, y);
  };
  for (int y = 10; y < 40; ++y) {
    add(y, 100 + y, 102 + y);       // the left edge, sloping right
    if (y == 39) add(y, 300, 304);  // a dot on the last row, right above the next rectangle's
    add(y, 500 - y, 502 - y);       // the right edge, sloping left
  }
  add(0, 300, 304);
  add(1, 300, 304);
  const std::vector<Rect> rects = spans.take();
  const auto got = covered(rects);
  for (const auto& pixel : expected)
    EXPECT_TRUE(got.count(pixel)) << pixel.first << ", " << pixel.second;
  EXPECT_FALSE(got.count({250, 20})) << "the middle of the outline is covered";
  // Each rectangle holds at most twice its spans' pixels, and 64 more.
  EXPECT_LE(got.size(), 2 * expected.size() + 64 * rects.size());
  EXPECT_TRUE(spans.take().empty());
}

}  // namespace
}  // namespace screen::sdl
