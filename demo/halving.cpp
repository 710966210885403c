// Halving: a copy of the left half slides across the sheet, then the halves blink in turn.

#include "arithmetic.h"
#include "layout.h"
#include "lesson.h"

namespace demo {
namespace {

constexpr float kSlideStep = 10;
constexpr float kBlinks = 3;

}  // namespace

void Lesson::halve_sheet() {
  s_.C = colour::kHalfAtRest;
  s_.N = 0;
  draw_left_half();

  counted_loop(s_.NN, kSlideStep, single(wide(s_.W) / 2), kSlideStep, [&] {
    s_.C = colour::kHalfLit;
    s_.N = s_.NN;
    draw_left_half();
    pause();
    s_.C = colour::kBackground;
    s_.N = s_.NN;
    draw_left_half();
    draw_border();  // the erasing crossed it
  });

  counted_loop(s_.NN, 1, kBlinks, 1, [&] {
    draw_border();
    s_.C = colour::kHalfLit;
    s_.N = 0;
    draw_left_half();
    pause();
    pause();
    s_.C = colour::kBackground;
    s_.N = 0;
    draw_left_half();
    draw_border();
    s_.C = colour::kHalfLit;
    draw_right_half();
    pause();
    pause();
    // The right half stays lit after the last blink, ready to be turned.
    if (s_.NN != kBlinks) {
      s_.C = colour::kBackground;
      draw_right_half();
    }
  });
}

}  // namespace demo
