// What the window paints after frames were presented: one frame's rectangles as they came,
// those of frames held back together, and everything at first.

#include "screen/sdl/pending_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen::sdl {
namespace {

TEST(PendingChanges, PassesOneFramesRectanglesOnAndGathersThoseOfFramesHeldBack) {
  PendingChanges pending;
  EXPECT_EQ(pending.take(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
  EXPECT_TRUE(pending.take().empty());

  const std::vector<Rect> one{{9, 3, 1, 1}, {3, 9, 2, 2}};
  pending.add(one);
  EXPECT_EQ(pending.take(), one) << "as they came";

  pending.add(std::vector<Rect>{{5, 3, 2, 1}});
  pending.add(std::vector<Rect>{{7, 3, 3, 1}});
  pending.add(std::vector<Rect>{{100, 50, 1, 1}});
  EXPECT_EQ(pending.take(), (std::vector<Rect>{{5, 3, 5, 1}, {100, 50, 1, 1}}))
      << "three frames together";
  EXPECT_TRUE(pending.take().empty());

  pending.add(one);
  pending.mark_all();
  EXPECT_EQ(pending.take(), (std::vector<Rect>{{0, 0, kWidth, kHeight}}));
}

}  // namespace
}  // namespace screen::sdl
