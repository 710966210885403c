// The title screen, the thick outlines of the sheet and its halves, and the pause that paces
// every animation.

#include <cstdint>

#include "arithmetic.h"
#include "layout.h"
#include "lesson.h"
#include "line_codes.h"
#include "texts.h"

namespace demo {
namespace {

// The sheet's left edge as an operand of the outlines' double-precision arithmetic.
constexpr double kLeft = layout::kSheetLeft;

// The last value of a pause's counter: 100001 event services, with a microsecond of virtual
// time charged for each, make 0.1 s.
constexpr std::int32_t kPauseCount = 100000;

}  // namespace

void Lesson::show_title() {
  rt_.cls();
  rt_.line(0, 0, 639, 399, line::kOverwrite, colour::kBackground, line::kFilled,
           colour::kBackground, 0);
  rt_.line(4, 4, 132, 44, line::kOverwrite, colour::kBorder, line::kFilled, colour::kBorder, 0);
  rt_.color(colour::kTitle);
  rt_.locate(2, 0);
  rt_.print(texts().title_rule, 0);
  rt_.locate(texts().title_column, 1);
  rt_.print(texts().title, 0);
  rt_.locate(2, 2);
  rt_.print(texts().title_rule, 0);
  // Colour 0 stays the text colour for every message and menu of the run.
  rt_.color(colour::kText);
  rt_.locate(70, 0);
  rt_.print(texts().credit, 2);
  draw_border();
  s_.C = 1;
  s_.N = 0;
  draw_left_half();
}

void Lesson::outline(float x1, float y1, float x2, float y2, float colour) {
  rt_.line(x1, y1, x2, y2, line::kOverwrite, colour_of(colour), line::kOutline, 0, line::kSolid);
}

void Lesson::draw_border() {
  // Five nested rectangles: a band five pixels wide centred on the sheet's edge.
  counted_loop(s_.I, -2, 2, 1, [&] {
    outline(single(kLeft + wide(s_.I)), single(wide(s_.YK) + wide(s_.I)),
            single(kLeft + wide(s_.W) - wide(s_.I)), single(wide(s_.YK) + wide(s_.H) - wide(s_.I)),
            colour::kBorder);
  });
}

void Lesson::draw_left_half() {
  // Three nested rectangles around the left half, moved N to the right.
  counted_loop(s_.I, -1, 1, 1, [&] {
    outline(single(kLeft + wide(s_.I) + wide(s_.N)), single(wide(s_.YK) + wide(s_.I)),
            single(kLeft + wide(s_.W) / 2 - wide(s_.I) + wide(s_.N)),
            single(wide(s_.YK) + wide(s_.H) - wide(s_.I)), s_.C);
  });
}

void Lesson::draw_right_half() {
  counted_loop(s_.I, -1, 1, 1, [&] {
    outline(single(kLeft + wide(s_.W) / 2 + wide(s_.I)), single(wide(s_.YK) + wide(s_.I)),
            single(kLeft + wide(s_.W) - wide(s_.I)), single(wide(s_.YK) + wide(s_.H) - wide(s_.I)),
            s_.C);
  });
}

void Lesson::pause() {
  // T runs from 0 to 100000 in steps of 1, every value exact in single precision: the loop
  // makes 100001 passes, each servicing events once, and leaves T at 100001. The runtime
  // counts the passes' services a stretch at a time, with the same frame points and polls.
  rt_.check_events(static_cast<std::uint64_t>(kPauseCount) + 1);
  s_.T = static_cast<float>(kPauseCount + 1);
}

}  // namespace demo
