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

TEST(ChangeMap, CoversMarkedPixelsWithTheBoxesAroundThemInEachCell) {
  struct Case {
    const char* what;
    std::vector<Pixel> pixels;
    std::vector<Rect> rects;  // marked too
    std::vector<Rect> expected;
  };
  const Case cases[] = {
      {"one pixel", {{9, 17}}, {}, {{9, 17, 1, 1}}},
      {"the last pixel", {{639, 399}}, {}, {{639, 399, 1, 1}}},
      {"a row across cells joins", {{5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}, {}, {{5, 3, 5, 1}}},
      {"boxes that do not meet at the cells' edge stay apart",
       {{5, 3}, {9, 3}},
       {},
       {{5, 3, 1, 1}, {9, 3, 1, 1}}},
      {"boxes of other rows stay apart", {{7, 3}, {8, 4}}, {}, {{7, 3, 1, 1}, {8, 4, 1, 1}}},
      {"a column down cells joins where it crosses their edges",
       {},
       {{100, 10, 1, 40}},
       {{100, 10, 1, 40}}},
      {"a column that ends inside a cell stops there", {}, {{3, 0, 1, 20}}, {{3, 0, 1, 20}}},
      {"a column with a gap of a cell",
       {},
       {{3, 0, 1, 16}, {3, 32, 1, 4}},
       {{3, 0, 1, 16}, {3, 32, 1, 4}}},
      {"a rectangle inside one cell", {}, {{17, 18, 3, 5}}, {{17, 18, 3, 5}}},
      {"a rectangle across cells", {}, {{4, 8, 16, 16}}, {{4, 8, 16, 16}}},
      {"a box grows around what is marked in its cell", {{1, 1}, {6, 14}}, {}, {{1, 1, 6, 14}}},
  };
  for (const Case& c : cases) {
    ChangeMap map;
    map.clear();
    for (const Pixel p : c.pixels) map.mark_pixel(p.x, p.y);
    for (const Rect& r : c.rects) map.mark_rect(r);
    EXPECT_EQ(map.pixel_rects(), c.expected) << c.what;
    EXPECT_EQ(map.take_pixels(), c.expected) << c.what;
    EXPECT_FALSE(map.any()) << c.what;
  }
}

TEST(ChangeMap, AWholeCellAndAllOfTheMapAreWholeRectangles) {
  ChangeMap map;
  EXPECT_EQ(map.pixel_rects(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
  map.clear();
  map.mark_pixel(10, 20);
  map.mark_cell({1, 1});
  EXPECT_EQ(map.pixel_rects(), (std::vector<Rect>{{8, 16, 8, 16}}));
}

TEST(ChangeMap, AddsAnotherMapsCells) {
  ChangeMap drawing;
  ChangeMap text;
  drawing.clear();
  text.clear();
  drawing.mark_pixel(0, 0);
  text.mark_cell({1, 0});
  drawing.add(text);
  EXPECT_TRUE(drawing.marked({1, 0}));
  EXPECT_EQ(drawing.rects(), (std::vector<Rect>{{0, 0, 16, 16}}));
  EXPECT_EQ(drawing.pixel_rects(), (std::vector<Rect>{{0, 0, 1, 1}, {8, 0, 8, 16}}));
}

}  // namespace
}  // namespace screen
