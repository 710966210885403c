// Where the picture goes: the first window's whole factor, the picture inside outputs of
// other sizes (whole or fractional factor), a text cell inside it, and window coordinates on
// a high-density display.

#include "screen/sdl/window_layout.h"

#include <gtest/gtest.h>

namespace screen::sdl {
namespace {

struct ScaleCase {
  int usable_width, usable_height;
  int expected;
};

class FirstWindowScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(FirstWindowScaleTest, TakesLargestFactorInNinetyPercent) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(first_window_scale(c.usable_width, c.usable_height), c.expected)
      << c.usable_width << " x " << c.usable_height;
}

INSTANTIATE_TEST_SUITE_P(Displays, FirstWindowScaleTest,
                         testing::Values(ScaleCase{1024, 768, 1},   // 1280 x 800 would not fit
                                         ScaleCase{1423, 1000, 2},  // 90 % of 1423 is 1280.7
                                         ScaleCase{1422, 1000, 1},  // 90 % of 1422 is 1279.8
                                         ScaleCase{1600, 889, 2},   // 90 % of 889 is 800.1
                                         ScaleCase{1600, 888, 1},   // the height decides too
                                         ScaleCase{1920, 1050, 2},  // a 1080p display with a panel
                                         ScaleCase{2560, 1400, 3},  //
                                         ScaleCase{3840, 2100, 3},  // never more than 3
                                         ScaleCase{600, 380,
                                                   1}));  // smaller than the picture: still 1

struct LayoutCase {
  int output_width, output_height;
  PictureRect expected;
};

class PictureRectTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PictureRectTest, WholeFactorWhenItFillsNinetyPercentElseFractional) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(picture_rect(c.output_width, c.output_height), c.expected)
      << c.output_width << " x " << c.output_height;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PictureRectTest,
    testing::Values(LayoutCase{640, 400, {0, 0, 640, 400, 1}},
                    LayoutCase{1280, 800, {0, 0, 1280, 800, 2}},       // the first window at 2
                    LayoutCase{1300, 820, {10, 10, 1280, 800, 2}},     // 2 fills 98 % of the width
                    LayoutCase{3840, 2160, {320, 80, 3200, 2000, 5}},  // 2000 is 92.6 % of 2160
                    LayoutCase{1366, 768, {68, 0, 1229, 768, 0}},     // 1 would fill 52 %: 768 high
                    LayoutCase{1920, 1080, {96, 0, 1728, 1080, 0}},   // 2 would fill 74 %
                    LayoutCase{1600, 1200, {0, 100, 1600, 1000, 0}},  // the width limits it
                    LayoutCase{1000, 700, {0, 37, 1000, 625, 0}},
                    LayoutCase{500, 300, {0, 0, 640, 400, 1}},  // smaller: the top-left part at 1
                    LayoutCase{700, 300, {0, 0, 640, 400, 1}}));

TEST(CellRectTest, ScalesCellWithWholeFactor) {
  EXPECT_EQ(cell_rect(picture_rect(1300, 820), CellPosition{30, 2}),
            (PictureRect{10 + 30 * 16, 10 + 2 * 32, 16, 32, 2}));
}

TEST(CellRectTest, NeighbouringCellsMeetAtFractionalFactor) {
  const PictureRect picture = picture_rect(1366, 768);
  const PictureRect cell = cell_rect(picture, CellPosition{30, 2});
  EXPECT_EQ(cell, (PictureRect{68 + 460, 61, 16, 31, 0}));  // 30 * 8 * 1229 / 640 = 460.9
  const PictureRect next = cell_rect(picture, CellPosition{31, 3});
  EXPECT_EQ(next.x, cell.x + cell.width);
  EXPECT_EQ(next.y, cell.y + cell.height);
  const PictureRect last = cell_rect(picture, CellPosition{79, 24});
  EXPECT_EQ(last.x + last.width, picture.x + picture.width);
  EXPECT_EQ(last.y + last.height, picture.y + picture.height);
}

TEST(ToWindowTest, HighDensityDisplayHalvesDrawablePixels) {
  const OutputGeometry geometry{2560, 1600, 1280, 800};
  const PictureRect picture = picture_rect(2560, 1600);
  EXPECT_EQ(to_window(cell_rect(picture, CellPosition{30, 2}), geometry),
            (PictureRect{480, 64, 16, 32, 4}));
  EXPECT_TRUE(on_picture(picture, geometry, 1279, 799));
}

TEST(OnPictureTest, BordersAreNotPicture) {
  const OutputGeometry geometry{1366, 768, 1366, 768};
  const PictureRect picture = picture_rect(1366, 768);
  EXPECT_FALSE(on_picture(picture, geometry, 67, 300));
  EXPECT_TRUE(on_picture(picture, geometry, 68, 0));
  EXPECT_TRUE(on_picture(picture, geometry, 1296, 767));
  EXPECT_FALSE(on_picture(picture, geometry, 1297, 300));
}

}  // namespace
}  // namespace screen::sdl
