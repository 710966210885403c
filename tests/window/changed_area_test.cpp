// The window's union of changed rectangles over held frames.

#include "screen/sdl/changed_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen::sdl {
namespace {

// Which cells the rectangles cover, and how many times.
std::vector<int> coverage(const std::vector<Rect>& rects) {
  // One counter per text cell, row by row, so a cell covered twice reads 2 and shows an overlap
  // that a plain covered flag would hide.
  std::vector<int> cells(kColumns * kRows);
  for (const Rect& rect : rects) {
    // Steps of a whole cell count properly only for rectangles aligned to cells, as those from
    // take() are expected to be.
    for (int y = rect.y; y < rect.y + rect.height; y += kCellHeight) {
      for (int x = rect.x; x < rect.x + rect.width; x += kCellWidth) {
        ++cells[static_cast<std::size_t>(y / kCellHeight * kColumns + x / kCellWidth)];
      }
    }
  }
  return cells;
}

TEST(ChangedAreaTest, KeepsUnionOfHeldFramesOnce) {
  ChangedArea area;
  const Rect first[] = {{0, 0, 16, 32}};
  const Rect second[] = {{8, 16, 16, 16}, {632, 384, 8, 16}};
  area.add(first);
  area.add(second);
  std::vector<int> expected(kColumns * kRows);
  // Cell 81 lies in both the first rectangle and the second, yet is expected once. The last index
  // is row 24, column 79, from 384 / 16 and 632 / 8.
  for (const std::size_t cell : {0U, 1U, 80U, 81U, 82U, 24U * 80 + 79}) expected[cell] = 1;
  EXPECT_EQ(coverage(area.take()), expected);  // every cell once: no overlaps
  EXPECT_TRUE(area.empty());
  EXPECT_TRUE(area.take().empty());
}

TEST(ChangedAreaTest, UnalignedRectMarksEveryCellItTouches) {
  ChangedArea area;
  // The first rectangle's four pixels straddle a column edge and a row edge, so they touch four
  // cells; the other two lie wholly outside the picture and add nothing.
  const Rect rects[] = {{7, 15, 2, 2}, {-20, -20, 10, 10}, {700, 0, 8, 8}};
  area.add(rects);
  EXPECT_EQ(area.take(), (std::vector<Rect>{{0, 0, 16, 32}}));
}

TEST(ChangedAreaTest, WholePictureIsOneRect) {
  ChangedArea area;
  area.add_all();
  EXPECT_EQ(area.take(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
}

}  // namespace
}  // namespace screen::sdl
