// Halving: the slide of the left half's copy and the three blinks.

#include <gtest/gtest.h>

#include <algorithm>

#include "lesson_fixture.h"

namespace kikaku_test {
namespace {

class Halving : public LessonFixture, public testing::WithParamInterface<int> {
 protected:
  const SheetSize& sheet() const { return kSheets[static_cast<std::size_t>(GetParam())]; }
};

struct Expected {
  int slide_passes;
  float last_copy_short_by;  // of the sheet's right edge
  std::uint64_t pauses;
};
// The middle rectangle (I = 0) of every outline drawn in colour 3, in order. The slide's
// copies come first; the blink begins with the left half at rest, whose left side is x = 100.
std::vector<Drawn> lit_outlines(const std::vector<Drawn>& lines, std::size_t& blink_start) {
  std::vector<Drawn> lit;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].colour != 3 || lines[i].shape != 1) continue;
    lit.push_back(lines[i + 1]);
    i += 2;
  }
  blink_start = 0;
  while (blink_start < lit.size() && lit[blink_start].x1 != 100) ++blink_start;
  return lit;
}

constexpr std::array<Expected, 4> kExpected{
    {{21, 0, 33}, {14, 8.5F, 26}, {10, 5, 22}, {7, 4.25F, 19}}};

TEST_P(Halving, SlidePassesPausesAndTheLastCopy) {
  const Expected& expected = kExpected[static_cast<std::size_t>(GetParam())];
  set_sheet(sheet());
  record_lines();
  lesson.halve_sheet();
  EXPECT_EQ(pauses(), expected.pauses);

  // Each slide pass erases its copy (three rectangles in colour 15); the blink erases the left
  // half three times and the right half twice.
  const auto erased =
      std::count_if(lines.begin(), lines.end(), [](const Drawn& d) { return d.colour == 15; });
  EXPECT_EQ(erased, 3 * expected.slide_passes + 15);

  std::size_t blink_start = 0;
  const std::vector<Drawn> lit = lit_outlines(lines, blink_start);
  ASSERT_EQ(blink_start, static_cast<std::size_t>(expected.slide_passes));
  const float right_edge = 100 + sheet().W;
  const float last_copy_right = lit[blink_start - 1].x2;
  EXPECT_EQ(right_edge - last_copy_right, expected.last_copy_short_by);
}

TEST_P(Halving, BlinksLeftRightThreeTimesAndLeavesTheRightHalfLit) {
  runtime.line(0, 0, 639, 399, 0, 15, 2, 15, 0);
  set_sheet(sheet());
  record_lines();
  lesson.halve_sheet();
  const float middle = 100 + sheet().W / 2;

  std::size_t blink_start = 0;
  const std::vector<Drawn> lit = lit_outlines(lines, blink_start);
  std::string order;
  for (std::size_t i = blink_start; i < lit.size(); ++i)
    order += lit[i].x1 == 100 ? 'L' : lit[i].x1 == middle ? 'R' : '?';
  EXPECT_EQ(order, "LRLRLR");

  EXPECT_EQ(s().C, 3);
  EXPECT_EQ(s().N, 0);
  EXPECT_EQ(s().NN, 4);
  const int mid_y = static_cast<int>(sheet().YK + sheet().H / 2);
  const int top = static_cast<int>(sheet().YK + 0.5F);
  const int right_x = static_cast<int>(middle + sheet().W / 4);
  const int left_x = static_cast<int>(100 + sheet().W / 4);
  EXPECT_EQ(drawing().at(static_cast<int>(middle + 0.5F), mid_y), 3);  // the middle band
  EXPECT_EQ(drawing().at(right_x, top), 3);      // over the border's middle lines
  EXPECT_EQ(drawing().at(right_x, top - 2), 5);  // the border's outermost line
  EXPECT_EQ(drawing().at(left_x, top), 5);       // the left half's outline is gone
  EXPECT_EQ(drawing().at(left_x, mid_y), 15);
}

INSTANTIATE_TEST_SUITE_P(FourSheets, Halving, testing::Range(0, 4));

}  // namespace
}  // namespace kikaku_test
