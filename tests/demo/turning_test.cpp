// Turning: the right half swings from 85 to 0 degrees about the middle of the bottom edge.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "lesson_fixture.h"

namespace kikaku_test {
namespace {

struct Corners {
  float R;
  float X0, Y0, X1, Y1, X2, Y2, X3, Y3;
  bool operator==(const Corners&) const = default;
};

Corners corners_of(const demo::SheetState& s) {
  return {s.R, s.X0, s.Y0, s.X1, s.Y1, s.X2, s.Y2, s.X3, s.Y3};
}

class Turning : public LessonFixture {
 protected:
  // Turns the half of `sheet`, keeping the corners of every quadrilateral drawn (frames and
  // their erasures alike) and every segment or rectangle.
  void turn(const SheetSize& sheet) {
    set_sheet(sheet);
    tracer.on_op = [this](const LineTracer::Op& op) {
      if (op.name != "line") return;
      const Drawn d = drawn(op);
      if (d.op == 4 && xor_lines_++ % 12 == 0) quads.push_back(corners_of(s()));
      lines.push_back(d);
    };
    lesson.turn_half();
  }
  std::vector<Corners> quads;

 private:
  int xor_lines_ = 0;
};

TEST_F(Turning, TheFirstSheetsWorkedValues) {
  turn(kSheets[0]);
  EXPECT_EQ(s().X0, 310);
  EXPECT_EQ(s().Y0, 377);
  EXPECT_EQ(s().L1, 297);
  EXPECT_NEAR(s().L2, 363.743, 0.0005);
  EXPECT_EQ(s().L2, static_cast<float>(std::sqrt(132309.0)));
  EXPECT_EQ(s().L3, 210);
  EXPECT_NEAR(s().R2, 0.615456, 0.0000005);
  EXPECT_EQ(s().R3, 1.57F);

  struct Case {
    std::size_t frame;
    float R, X1, Y1, X2, Y2, X3, Y3;
  };
  for (const Case c : {Case{0, 85, 283.89F, 81.15F, 493.08F, 62.69F, 519.17F, 358.37F},
                       Case{12, 55, 0, 0, 311.49F, 13.26F, 0, 0},
                       Case{34, 0, 13, 377, 13.00F, 167.00F, 309.83F, 167.00F}}) {
    const Corners& q = quads.at(c.frame);
    EXPECT_EQ(q.R, c.R);
    if (c.X1 != 0) {
      EXPECT_NEAR(q.X1, c.X1, 0.005) << "R " << c.R;
      EXPECT_NEAR(q.Y1, c.Y1, 0.005) << "R " << c.R;
      EXPECT_NEAR(q.X3, c.X3, 0.005) << "R " << c.R;
      EXPECT_NEAR(q.Y3, c.Y3, 0.005) << "R " << c.R;
    }
    EXPECT_NEAR(q.X2, c.X2, 0.005) << "R " << c.R;
    EXPECT_NEAR(q.Y2, c.Y2, 0.005) << "R " << c.R;
  }
  // R = 55 is the highest point of the whole turn.
  for (const Corners& q : quads) EXPECT_GE(q.Y2, quads[12].Y2);
}

TEST_F(Turning, EighteenFramesEachButTheLastErasedAndFollowedByTheBorder) {
  turn(kSheets[0]);
  EXPECT_EQ(pauses(), 18U);
  ASSERT_EQ(quads.size(), 35U);  // 18 frames, 17 erasures
  for (std::size_t frame = 0; frame < 18; ++frame) {
    EXPECT_EQ(quads[2 * frame].R, 85 - 5 * static_cast<float>(frame));
    if (frame < 17) {
      EXPECT_EQ(quads[2 * frame + 1], quads[2 * frame]) << "frame " << frame;
    }
  }
  // The lines: the right half in colour 7 and the border, then for each frame 12 segments,
  // and for each erased frame 12 more and the border's 5 rectangles.
  ASSERT_EQ(lines.size(), 3 + 5 + 18 * 12 + 17 * (12 + 5));
  EXPECT_EQ(lines[0].colour, 7);
  std::size_t at = 8;
  for (int frame = 0; frame < 17; ++frame) {
    at += 24;
    for (int i = 0; i < 5; ++i, ++at) EXPECT_EQ(lines[at].colour, 5) << "after frame " << frame;
  }
  EXPECT_EQ(lines.back().op, 4);  // the last frame stays, with no border after it
  EXPECT_EQ(s().R, -5);
  EXPECT_EQ(s().C, 13);
  EXPECT_EQ(s().I, 2);
}

TEST_F(Turning, CornerOneLandsExactlyOnTheBottomLineForEverySheet) {
  const std::array<float, 4> corner_one{13, 38.5F, 56.5F, 69.25F};
  for (std::size_t i = 0; i < kSheets.size(); ++i) {
    turn(kSheets[i]);
    EXPECT_EQ(s().X1, corner_one[i]);
    EXPECT_EQ(s().Y1, 377);
    EXPECT_NEAR(s().Y2, kSheets[i].YK + kSheets[i].H - kSheets[i].W / 2, 0.0001);
    EXPECT_NEAR(s().Y3, kSheets[i].YK + kSheets[i].H - kSheets[i].W / 2, 0.0001);
    EXPECT_NEAR(s().R2, 0.6155, 0.0001);
  }
}

TEST_F(Turning, DrawingAFrameTwiceRestoresEveryPixel) {
  turn(kSheets[1]);  // the second sheet has corners on halves
  for (std::size_t frame = 0; frame < quads.size(); frame += 2) {
    ScriptedFrontend other_frontend;
    screen::Runtime other(other_frontend);
    demo::Lesson fresh(other);
    other.line(0, 0, 639, 399, 0, 15, 2, 15, 0);
    fresh.state().W = 297;
    fresh.state().H = 210;
    fresh.state().YK = 167;
    fresh.draw_border();
    const screen::Framebuffer before = other.screen().drawing();
    const Corners& q = quads[frame];
    demo::SheetState& st = fresh.state();
    std::tie(st.X0, st.Y0, st.X1, st.Y1, st.X2, st.Y2, st.X3, st.Y3) =
        std::tie(q.X0, q.Y0, q.X1, q.Y1, q.X2, q.Y2, q.X3, q.Y3);
    st.C = 13;
    fresh.draw_quad();
    EXPECT_NE(other.screen().drawing(), before);
    fresh.draw_quad();
    EXPECT_EQ(other.screen().drawing(), before) << "frame at R " << q.R;
  }
}

}  // namespace
}  // namespace kikaku_test
