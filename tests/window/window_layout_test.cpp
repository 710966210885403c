// Where the picture goes: the first window's whole factor, and the picture and a text cell
// inside windows of other sizes.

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

TEST(PictureRectTest, CentresLargestWholeFactor) {
  const PictureRect picture = picture_rect(1920, 1080);  // 2 fits, 3 is 1200 high
  EXPECT_EQ(picture.scale, 2);
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 800);
  EXPECT_EQ(picture.x, 320);
  EXPECT_EQ(picture.y, 140);
}

TEST(PictureRectTest, ExactFitFillsWindow) {
  const PictureRect picture = picture_rect(1280, 800);
  EXPECT_EQ(picture.scale, 2);
  EXPECT_EQ(picture.x, 0);
  EXPECT_EQ(picture.y, 0);
}

TEST(PictureRectTest, WindowSmallerThanPictureKeepsFactorOne) {
  const PictureRect picture = picture_rect(500, 300);
  EXPECT_EQ(picture.scale, 1);
  EXPECT_EQ(picture.x, 0);
  EXPECT_EQ(picture.y, 0);
  EXPECT_EQ(picture.width, 640);
}

TEST(CellRectTest, ScalesCellWithPicture) {
  const PictureRect cell = cell_rect(picture_rect(1920, 1080), 30, 2);
  EXPECT_EQ(cell.x, 320 + 30 * 16);
  EXPECT_EQ(cell.y, 140 + 2 * 32);
  EXPECT_EQ(cell.width, 16);
  EXPECT_EQ(cell.height, 32);
}

}  // namespace
}  // namespace screen::sdl
