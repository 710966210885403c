// The main sequence: the title, a lesson for each sheet, and the menus between and after.

#include <array>

#include "arithmetic.h"
#include "layout.h"
#include "lesson.h"
#include "texts.h"

namespace demo {
namespace {

struct Sheet {
  float W, H;
};
// The sheets after the first, each half of the one before.
constexpr std::array<Sheet, 3> kFollowingSheets{{{297, 210}, {210, 148.5F}, {148.5F, 105}}};

}  // namespace

void Lesson::bas_main() {
  rt_.set_text_encoding(texts().encoding);
  rt_.window(0, 0, 639, 399);
  for (;;) {
    s_.YK = 80;
    s_.W = 420;
    s_.H = 297;
    show_title();
    run_lesson();
    for (const Sheet& next : kFollowingSheets) {
      // The next sheet lies where this lesson's turned half came to rest.
      s_.YK = single(wide(s_.YK) + wide(s_.H) - wide(s_.W) / 2);
      s_.W = next.W;
      s_.H = next.H;
      clear_message_line();
      drain_keys();
      rt_.locate(texts().message_column, layout::kMessageRow);
      s_.A = rt_.input_line(texts().continue_prompt, layout::kMessageEnd);
      if (menu_answer_is(texts().answer_quit)) break;
      run_lesson();
    }
    // The final menu asks again until it gets one of its two answers.
    do {
      clear_message_line();
      rt_.locate(texts().message_column, layout::kMessageRow);
      s_.A = rt_.input_line(texts().final_prompt, layout::kMessageEnd);
    } while (!menu_answer_is(texts().answer_continue) && !menu_answer_is(texts().answer_quit));
    if (menu_answer_is(texts().answer_quit)) break;
  }
  rt_.cls();
  rt_.color(7);
  rt_.end();
}

void Lesson::run_lesson() {
  clear_message_line();
  write_message(texts().half_of_sheet);
  halve_sheet();

  clear_message_line();
  drain_keys();
  write_message(texts().turning);
  s_.A = rt_.input(1);
  turn_half();

  clear_message_line();
  drain_keys();
  write_message(texts().sliding);
  s_.A = rt_.input(1);
  slide_half();

  clear_message_line();
  drain_keys();
  write_message(texts().enlarging);
  s_.A = rt_.input(1);
  drain_keys();
  enlarge_half();
}

void Lesson::clear_message_line() {
  rt_.locate(texts().message_column, layout::kMessageRow);
  rt_.print(screen::Runtime::space(layout::kMessageEnd - texts().message_column), 0);
}

void Lesson::drain_keys() {
  // Keys typed while an animation ran are thrown away before the next wait.
  do {
    s_.A = rt_.inkey();
  } while (!s_.A.empty());
}

void Lesson::write_message(const std::string& text) {
  rt_.locate(texts().message_column, layout::kMessageRow);
  rt_.print(text, 2);
}

}  // namespace demo
