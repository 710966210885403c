// The rectangles the window sends X: joined where that adds few pixels, apart where the box
// around them would be mostly pixels that did not change, and always covering every pixel
// given.

#include "screen/sdl/rect_joining.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen::sdl {
namespace {

bool covered(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects) {
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

TEST(JoinNearby, JoinsCloseRectanglesAndKeepsFarOnesApart) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    std::vector<Rect> expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"the boxes along a sloping line",
       {{0, 0, 8, 8}, {8, 8, 8, 8}, {16, 16, 8, 8}},
       {{0, 0, 24, 24}}},
      {"an outline's far edges, down a tall row",
       {{0, 0, 1, 400}, {600, 0, 1, 400}},
       {{0, 0, 1, 400}, {600, 0, 1, 400}}},
      {"a join that brings a third one within reach",
       {{0, 0, 40, 40}, {300, 0, 40, 40}, {100, 0, 160, 40}},
       {{0, 0, 340, 40}}},
  };
  for (const Case& c : cases) {
    std::vector<Rect> rects = c.rects;
    join_nearby(rects);
    EXPECT_EQ(rects, c.expected) << c.what;
    for (const Rect& r : c.rects) {
      EXPECT_TRUE(covered(rects, r.x, r.y) && covered(rects, r.x + r.width - 1, r.y + r.height - 1))
          << c.what;
    }
  }
}

}  // namespace
}  // namespace screen::sdl
