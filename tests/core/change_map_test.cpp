/*
 * Checks how ChangeMap gathers marked pixels into rectangles of whole 8 x 16 cells. Neighbouring
 * cells in a row form a run, and runs of the same span in successive rows grow into one rectangle.
 * A new map starts fully marked, so the tests that mark single cells clear it first.
 */
#include "screen/change_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen {
namespace {

struct Pixel {
  int x, y;
};

TEST(ChangeMap, StartsWhollyChangedAndClearsToNothing) {
  ChangeMap map;
  EXPECT_TRUE(map.any());
  EXPECT_EQ(map.rects(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
  map.clear();
  EXPECT_FALSE(map.any());
  EXPECT_TRUE(map.rects().empty());
}

TEST(ChangeMap, CoversMarkedPixelsWithCellAlignedRectangles) {
  struct Case {
    const char* what;
    std::vector<Pixel> marked;
    std::vector<Rect> expected;
  };
  // The order of the rectangles is compared too. Pixel (9, 17) lies in column 1, row 1, hence {8,
  // 16, 8, 16}; (100, 399) lies in row 24, so it stays apart from the run over rows 0 and 1.
  const Case cases[] = {
      {"one pixel: its cell", {{9, 17}}, {{8, 16, 8, 16}}},
      {"the last pixel", {{639, 399}}, {{632, 384, 8, 16}}},
      {"neighbours along a row join", {{0, 0}, {8, 0}, {23, 15}}, {{0, 0, 24, 16}}},
      {"a gap keeps two runs", {{0, 0}, {16, 0}}, {{0, 0, 8, 16}, {16, 0, 8, 16}}},
      {"equal runs down a column join",
       {{100, 0}, {100, 16}, {100, 399}},
       {{96, 0, 8, 32}, {96, 384, 8, 16}}},
      {"two columns grow down side by side",
       {{0, 0}, {16, 0}, {0, 16}, {16, 16}},
       {{0, 0, 8, 32}, {16, 0, 8, 32}}},
      {"runs of other spans stay apart",
       {{0, 0}, {8, 0}, {0, 16}},
       {{0, 0, 16, 16}, {0, 16, 8, 16}}},
      {"a staircase stays apart", {{0, 0}, {8, 16}}, {{0, 0, 8, 16}, {8, 16, 8, 16}}},
  };
  for (const Case& c : cases) {
    ChangeMap map;
    map.clear();
    for (const Pixel p : c.marked) map.mark_pixel(p.x, p.y);
    EXPECT_EQ(map.rects(), c.expected) << c.what;
  }
}

TEST(ChangeMap, AddsAnotherMapsCells) {
  ChangeMap drawing;
  ChangeMap text;
  drawing.clear();
  text.clear();
  drawing.mark_pixel(0, 0);
  // Cell column 1 touches the cell of pixel (0, 0), so the merged map gives one rectangle 16 wide.
  text.mark_cell({1, 0});
  drawing.add(text);
  EXPECT_TRUE(drawing.marked({1, 0}));
  EXPECT_EQ(drawing.rects(), (std::vector<Rect>{{0, 0, 16, 16}}));
}

}  // namespace
}  // namespace screen
