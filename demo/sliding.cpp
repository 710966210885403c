// Sliding: the turned half moves right until its left edge lies on the sheet's left edge.

#include "arithmetic.h"
#include "layout.h"
#include "lesson.h"

namespace demo {
namespace {

constexpr float kStep = 10;

}  // namespace

void Lesson::slide_half() {
  // The first multiple of 10 past the half's left edge, then every multiple up to 100.
  const std::int32_t start = whole_number(s_.X1) / 10 * 10 + 10;
  counted_loop(s_.N, static_cast<float>(start), layout::kSheetLeft, kStep, [&] {
    s_.C = colour::kMoving;
    draw_quad();  // erases the half where it stands
    draw_border();
    s_.X0 = single(wide(s_.X0) + wide(s_.N) - wide(s_.X1));
    s_.X1 = s_.N;
    s_.X2 = s_.X1;
    s_.X3 = s_.X0;  // squares the half up in x
    s_.C = colour::kMoving;
    draw_quad();
    pause();
  });
}

}  // namespace demo
