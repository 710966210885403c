// Turning: the right half swings a quarter turn about the middle of the sheet's bottom edge.

#include <cmath>

#include "arithmetic.h"
#include "layout.h"
#include "lesson.h"
#include "line_codes.h"

namespace demo {
namespace {

constexpr float kPi = 3.14F;  // the angle conversion uses 3.14, not pi
constexpr float kQuarterTurn = 1.57F;
constexpr float kFirstAngle = 85;  // degrees; the upright position is never drawn
constexpr float kAngleStep = -5;

}  // namespace

void Lesson::turn_half() {
  s_.C = colour::kOutline;
  draw_right_half();
  draw_border();

  s_.L1 = s_.H;
  s_.L2 = single(std::sqrt(std::pow(wide(s_.W) / 2, 2.0) + std::pow(wide(s_.H), 2.0)));
  s_.L3 = single(wide(s_.W) / 2);
  s_.R1 = 0;
  s_.R2 = single(std::atan(wide(s_.L3) / wide(s_.L1)));
  s_.R3 = kQuarterTurn;
  s_.X0 = single(wide(s_.W) / 2 + layout::kSheetLeft);
  s_.Y0 = single(wide(s_.YK) + wide(s_.H));

  counted_loop(s_.R, kFirstAngle, 0, kAngleStep, [&] {
    const double a = wide(s_.R) * wide(kPi) / 180;
    s_.X1 = single(wide(s_.X0) - wide(s_.L1) * std::cos(a + wide(s_.R1)));
    s_.Y1 = single(wide(s_.Y0) - wide(s_.L1) * std::sin(a + wide(s_.R1)));
    s_.X2 = single(wide(s_.X0) - wide(s_.L2) * std::cos(a + wide(s_.R2)));
    s_.Y2 = single(wide(s_.Y0) - wide(s_.L2) * std::sin(a + wide(s_.R2)));
    s_.X3 = single(wide(s_.X0) - wide(s_.L3) * std::cos(a + wide(s_.R3)));
    s_.Y3 = single(wide(s_.Y0) - wide(s_.L3) * std::sin(a + wide(s_.R3)));
    s_.C = colour::kMoving;
    draw_quad();
    pause();
    // Every frame but the last is erased by drawing it again.
    if (s_.R != 0) {
      s_.C = colour::kMoving;
      draw_quad();
      draw_border();
    }
  });
}

void Lesson::draw_quad() {
  // Three copies of the closed outline 0-1-2-3, each shifted by I along the diagonal.
  const auto edge = [&](float xa, float ya, float xb, float yb) {
    const double i = wide(s_.I);
    rt_.line(single(wide(xa) + i), single(wide(ya) + i), single(wide(xb) + i), single(wide(yb) + i),
             line::kExclusiveOr, colour_of(s_.C), line::kSegment, 0, line::kSolid);
  };
  counted_loop(s_.I, -1, 1, 1, [&] {
    edge(s_.X0, s_.Y0, s_.X1, s_.Y1);
    edge(s_.X1, s_.Y1, s_.X2, s_.Y2);
    edge(s_.X2, s_.Y2, s_.X3, s_.Y3);
    edge(s_.X0, s_.Y0, s_.X3, s_.Y3);
  });
}

}  // namespace demo
