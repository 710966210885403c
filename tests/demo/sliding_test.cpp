// Sliding: the turned half moves right until its left edge is at x = 100.

#include <gtest/gtest.h>

#include "demo/arithmetic.h"
#include "lesson_fixture.h"

namespace kikaku_test {
namespace {

struct Expected {
  float x1_on_entry, start, first_move, x0_on_return;
  std::uint64_t passes;
};
constexpr std::array<Expected, 4> kExpected{{{13, 20, 7, 397, 9},
                                             {38.5F, 40, 1.5F, 310, 7},
                                             {56.5F, 60, 3.5F, 248.5F, 5},
                                             {69.25F, 70, 0.75F, 205, 4}}};

class Sliding : public LessonFixture, public testing::WithParamInterface<int> {};

TEST_P(Sliding, StartValuePassesAndTheHalfOnReturn) {
  const auto sheet_index = static_cast<std::size_t>(GetParam());
  const SheetSize& sheet = kSheets[sheet_index];
  const Expected& expected = kExpected[sheet_index];
  set_sheet(sheet);
  lesson.turn_half();
  pauses();
  const demo::SheetState turned = s();
  ASSERT_EQ(turned.X1, expected.x1_on_entry);

  // The x of corner 1 at each drawing of the half: erasures and new places alternate.
  std::vector<float> left_edges;
  std::vector<float> tops;
  int xor_lines = 0;
  tracer.on_op = [&](const LineTracer::Op& op) {
    if (op.name == "line" && op.whole(4) == 4 && xor_lines++ % 12 == 0) {
      left_edges.push_back(s().X1);
      tops.push_back(s().Y2);
    }
  };
  lesson.slide_half();

  EXPECT_EQ(pauses(), expected.passes);
  ASSERT_EQ(left_edges.size(), 2 * expected.passes);
  EXPECT_EQ(left_edges[0], turned.X1);  // the first pass erases the turned half where it lies
  EXPECT_EQ(left_edges[1], expected.start);
  EXPECT_EQ(left_edges[1] - turned.X1, expected.first_move);
  for (std::size_t pass = 1; pass < expected.passes; ++pass)
    EXPECT_EQ(left_edges[2 * pass + 1] - left_edges[2 * pass - 1], 10);
  for (float top : tops) EXPECT_EQ(top, turned.Y2);  // no y changes

  EXPECT_EQ(s().X1, 100);
  EXPECT_EQ(s().X2, 100);
  EXPECT_EQ(s().X0, expected.x0_on_return);
  EXPECT_EQ(s().X3, expected.x0_on_return);
  EXPECT_EQ(s().X0 - s().X1, sheet.H);
  EXPECT_EQ(s().Y0, 377);
  EXPECT_EQ(s().Y1, 377);
  EXPECT_EQ(s().Y2, turned.Y2);
  EXPECT_EQ(s().Y3, turned.Y3);
  EXPECT_EQ(s().N, 110);
  EXPECT_EQ(s().C, 13);
}

INSTANTIATE_TEST_SUITE_P(FourSheets, Sliding, testing::Range(0, 4));

TEST(SlideStart, TheNearestWholeNumberRoundsHalvesAwayFromZero) {
  // 38.5 and 56.5 round up to 39 and 57; either neighbour gives the same start value.
  EXPECT_EQ(demo::whole_number(38.5F), 39);
  EXPECT_EQ(demo::whole_number(56.5F), 57);
  EXPECT_EQ(demo::whole_number(-2.5F), -3);
  EXPECT_EQ(demo::whole_number(69.25F), 69);
}

}  // namespace
}  // namespace kikaku_test
