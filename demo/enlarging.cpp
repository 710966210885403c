// Enlarging: the half grows about the sheet's bottom-left corner until it covers the sheet.

#include "arithmetic.h"
#include "layout.h"
#include "lesson.h"
#include "line_codes.h"

namespace demo {
namespace {

constexpr float kFirstScale = 1.014F;
constexpr float kScaleStep = 0.05F;
constexpr float kLastScale = 1.414F;  // about the square root of 2

}  // namespace

void Lesson::enlarge_half() {
  // The diagonal from the bottom-left to the top-right corner, three pixels thick.
  counted_loop(s_.I, -1, 1, 1, [&] {
    const double i = wide(s_.I);
    rt_.line(single(layout::kSheetLeft + i), single(wide(s_.YK) + wide(s_.H) + i),
             single(layout::kSheetLeft + wide(s_.W) + i), single(wide(s_.YK) + i), line::kOverwrite,
             colour::kOutline, line::kSegment, 0, line::kSolid);
  });

  s_.XX = s_.X0;
  s_.YY = s_.Y2;
  // Each outline is drawn once and never erased; the border covers what lies on its band.
  counted_loop(s_.N, kFirstScale, kLastScale, kScaleStep, [&] {
    s_.Y2 = single(wide(s_.Y1) - (wide(s_.Y1) - wide(s_.YY)) * wide(s_.N));
    s_.Y3 = s_.Y2;
    s_.X0 = single(wide(s_.X1) + (wide(s_.XX) - wide(s_.X1)) * wide(s_.N));
    s_.X3 = s_.X0;
    s_.C = colour::kOutline;
    draw_quad();
    pause();
    pause();
  });
  draw_border();
}

}  // namespace demo
