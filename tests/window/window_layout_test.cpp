// The window's side of the picture's place: the first window's whole factor, and window
// coordinates on a high-density display.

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
