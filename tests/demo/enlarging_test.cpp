// Enlarging: the diagonal, then nine outlines of the half scaled from 1.014 to 1.4139997.

#include <gtest/gtest.h>

#include <cmath>

#include "lesson_fixture.h"

namespace kikaku_test {
namespace {

class Enlarging : public LessonFixture {
 protected:
  // Runs a whole lesson's animations for `sheet` up to the enlargement, then enlarges,
  // keeping the scale and corners at each outline drawn.
  void enlarge(const SheetSize& sheet) {
    tracer.on_op = nullptr;
    set_sheet(sheet);
    lesson.halve_sheet();
    lesson.turn_half();
    lesson.slide_half();
    entry = s();
    pauses();
    xor_lines_ = 0;
    tracer.on_op = [this](const LineTracer::Op& op) {
      if (op.name != "line") return;
      lines.push_back(drawn(op));
      if (op.whole(4) == 4 && xor_lines_++ % 12 == 0) passes.push_back(s());
    };
    lesson.enlarge_half();
  }
  demo::SheetState entry;
  std::vector<demo::SheetState> passes;

 private:
  int xor_lines_ = 0;
};

TEST_F(Enlarging, NinePassesWithTheSinglePrecisionScales) {
  enlarge(kSheets[0]);
  const std::vector<float> expected{1.014F,     1.064F,     1.114F,     1.1639999F, 1.2139999F,
                                    1.2639998F, 1.3139998F, 1.3639997F, 1.4139997F};
  std::vector<float> scales;
  for (const auto& pass : passes) scales.push_back(pass.N);
  EXPECT_EQ(scales, expected);
  EXPECT_EQ(s().N, 1.4639996F);
  EXPECT_EQ(pauses(), 18U);
  for (const auto& pass : passes) EXPECT_EQ(pass.C, 7);
}

TEST_F(Enlarging, TheDiagonalAndTheFixedCorner) {
  enlarge(kSheets[0]);
  ASSERT_GE(lines.size(), 3U);
  const std::vector<Drawn> diagonal(lines.begin(), lines.begin() + 3);
  const std::vector<Drawn> expected{
      {99, 376, 519, 79, 0, 7, 0}, {100, 377, 520, 80, 0, 7, 0}, {101, 378, 521, 81, 0, 7, 0}};
  EXPECT_EQ(diagonal, expected);
  EXPECT_EQ(s().XX, 397);
  EXPECT_NEAR(s().YY, 167, 0.0001);
  for (const auto& pass : passes) {
    EXPECT_EQ(pass.X1, entry.X1);
    EXPECT_EQ(pass.Y1, entry.Y1);
    EXPECT_EQ(pass.X2, entry.X2);
    EXPECT_EQ(pass.Y0, entry.Y0);
  }
  EXPECT_NEAR(passes.front().X0, 401.158, 0.001);
  EXPECT_NEAR(passes.front().Y2, 164.060, 0.001);
  EXPECT_NEAR(passes.back().X0, 519.958, 0.001);
  EXPECT_NEAR(passes.back().Y2, 80.060, 0.001);
  // The lesson ends with the border, which covers the last outline.
  for (std::size_t i = lines.size() - 5; i < lines.size(); ++i) EXPECT_EQ(lines[i].colour, 5);
}

TEST_F(Enlarging, EveryMovingCornerLiesOnTheDiagonalForEverySheet) {
  for (const SheetSize& sheet : kSheets) {
    passes.clear();
    enlarge(sheet);
    ASSERT_EQ(passes.size(), 9U);
    for (const auto& pass : passes) {
      // Distance from (X0, Y2) to the line from (100, YK + H) to (100 + W, YK).
      const auto wide = [](float v) { return static_cast<double>(v); };
      const double dx = wide(sheet.W), dy = -wide(sheet.H);
      const double px = wide(pass.X0) - 100;
      const double py = wide(pass.Y2) - wide(sheet.YK + sheet.H);
      EXPECT_LT(std::abs(px * dy - py * dx) / std::hypot(dx, dy), 0.03) << "sheet " << sheet.W;
    }
  }
}

TEST_F(Enlarging, OutlinesStayAndNothingShowsOutsideTheBorder) {
  runtime.line(0, 0, 639, 399, 0, 15, 2, 15, 0);
  enlarge(kSheets[0]);
  // The top edge of the first outline stays (colour 7 exclusive-or the background 15).
  EXPECT_EQ(drawing().at(300, 164), 15 ^ 7);
  // Just outside the five-pixel border band: background only.
  for (int y = 77; y <= 380; ++y) EXPECT_EQ(drawing().at(523, y), 15) << "y " << y;
  for (int x = 97; x <= 523; ++x) EXPECT_EQ(drawing().at(x, 77), 15) << "x " << x;
}

}  // namespace
}  // namespace kikaku_test
