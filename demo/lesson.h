#pragma once
// The animated lesson on the A-series sheet sizes. bas_main() runs the whole program on the
// runtime it is given: the title screen, a lesson for each of the sheets 420 x 297, 297 x 210,
// 210 x 148.5 and 148.5 x 105, the menus between and after them. It never returns: the run
// ends through the runtime (screen::ProgramExit).
//
// Each lesson halves the sheet, turns the right half a quarter turn, slides it to the sheet's
// left edge and enlarges it by up to 1.414 until it covers the sheet again.

#include "screen/runtime.h"
#include "sheet_state.h"

namespace demo {

class Lesson {
 public:
  explicit Lesson(screen::Runtime& runtime) : rt_(runtime) {}

  [[noreturn]] void bas_main();

  // The routines, public so that tests can run each on a state they set up.
  void run_lesson();
  void clear_message_line();
  void drain_keys();
  void show_title();
  void draw_border();
  void draw_left_half();
  void draw_right_half();
  void pause();
  void halve_sheet();
  void turn_half();
  void draw_quad();
  void slide_half();
  void enlarge_half();

  SheetState& state() { return s_; }

 private:
  void write_message(const std::string& text);
  void outline(float x1, float y1, float x2, float y2, float colour);
  bool menu_answer_is(const std::string& answer) const { return s_.A == answer; }

  screen::Runtime& rt_;
  SheetState s_;
};

}  // namespace demo
