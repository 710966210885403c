// The main sequence through the recorder's frontend: menus, restarts, and which keys typed
// during an animation survive to the next read.

#include <gtest/gtest.h>

#include <algorithm>

#include "demo/lesson.h"
#include "demo/texts.h"
#include "screen/headless/headless_frontend.h"
#include "screen/program_exit.h"
#include "support/scripted_frontend.h"

namespace kikaku_test {
namespace {

struct RunResult {
  int status = -1;
  std::vector<std::string> lines;          // the trace, texts as code page 932
  std::vector<demo::SheetState> at_menus;  // the state as each menu began
};

RunResult run(std::string_view script) {
  screen::headless::HeadlessFrontend::Options options;
  options.keys = screen::headless::parse_key_script(script);
  screen::headless::HeadlessFrontend frontend(std::move(options));
  LineTracer tracer;
  screen::Runtime runtime(frontend, &tracer);
  demo::Lesson lesson(runtime);
  RunResult result;
  tracer.on_op = [&](const LineTracer::Op& op) {
    if (op.name == "input_line") result.at_menus.push_back(lesson.state());
  };
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit& exit) {
    result.status = exit.status;
  }
  result.lines = tracer.lines;
  return result;
}

std::string menu(const std::string& prompt, std::string_view answer) {
  return "input_line " + prompt + " -> " + std::string(answer);
}
std::string continue_menu(std::string_view answer) {
  return menu(demo::texts().continue_prompt, answer);
}
std::string final_menu(std::string_view answer) {
  return menu(demo::texts().final_prompt, answer);
}

// The reads of a run, in order, without the draining inkeys that found nothing.
std::vector<std::string> reads(const RunResult& r) {
  std::vector<std::string> out;
  for (const auto& line : r.lines) {
    if (line == "inkey -> ") continue;
    if (line.starts_with("input") || line.starts_with("inkey")) out.push_back(line);
  }
  return out;
}

constexpr std::string_view kLesson = "a b c ";

TEST(Menus, AWholeRunShowsThreeContinueMenusThenTheFinalMenuAndEnds) {
  const RunResult r = run("a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> expected;
  for (int sheet = 0; sheet < 4; ++sheet) {
    for (const char* key : {"a", "b", "c"}) expected.push_back(std::string("input 1 -> ") + key);
    expected.push_back(sheet < 3 ? continue_menu("") : final_menu("2"));
  }
  EXPECT_EQ(reads(r), expected);
  const std::vector<std::string> ending(r.lines.end() - 3, r.lines.end());
  EXPECT_EQ(ending, (std::vector<std::string>{"cls", "color 7", "end"}));
  // The next sheet is set before each continue menu.
  const std::array<float, 3> widths{297, 210, 148.5F};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r.at_menus[i].W, widths[i]);
  EXPECT_EQ(r.at_menus[3].W, 148.5F);
  EXPECT_EQ(r.at_menus[3].YK + r.at_menus[3].H, 377);
}

TEST(Menus, QuittingEarlyThenStartingAgainShowsTheFirstSheetWithTheTitle) {
  const RunResult r =
      run(std::string(kLesson) + "2<CR> 1<CR>" + std::string(kLesson) + "2<CR> 2<CR>");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.at_menus.size(), 4U);
  EXPECT_EQ(r.at_menus[1].W, 297);  // the final menu, with the second sheet already set
  EXPECT_EQ(r.at_menus[1].H, 210);
  EXPECT_EQ(r.at_menus[1].YK, 167);
  EXPECT_EQ(r.at_menus[2].W, 297);  // the continue menu after the restarted first lesson
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "cls"), 3);  // two titles and the end
  EXPECT_EQ(reads(r)[4], final_menu("1"));
}

TEST(Menus, AnEmptyAnswerGoesOnAtAContinueMenuAndAsksAgainAtTheFinalMenu) {
  const RunResult r = run("a b c <CR> a b c 2<CR> <CR> x<CR> 22<CR> <Space>2<Space><CR>");
  EXPECT_EQ(r.status, 0);
  const auto rd = reads(r);
  EXPECT_EQ(rd[3], continue_menu(""));
  EXPECT_EQ(rd[4], "input 1 -> a");  // the second lesson ran
  EXPECT_EQ(std::vector<std::string>(rd.end() - 4, rd.end()),
            (std::vector<std::string>{final_menu(""), final_menu("x"), final_menu("22"),
                                      final_menu("2")}));
}

TEST(Menus, KeysTypedWhileHalvingOrTurningDoNotAnswerTheNextWait) {
  // [x] reaches the queue during the title and halving, [y] during the turn.
  const RunResult r = run("[x] a [y] b c 2<CR> 2<CR>");
  EXPECT_EQ(r.status, 0);
  const auto rd = reads(r);
  EXPECT_EQ(rd[0], "inkey -> x");  // drained before the first wait
  EXPECT_EQ(rd[1], "input 1 -> a");
  EXPECT_EQ(rd[2], "inkey -> y");
  EXPECT_EQ(rd[3], "input 1 -> b");
}

TEST(Menus, KeysTypedDuringTheLastEnlargementAnswerTheFinalMenu) {
  // No drain runs before the final menu: the pending "2" and Enter end the run.
  const RunResult last = run("a b c <CR> a b c <CR> a b c <CR> a b c [2 <CR>]");
  EXPECT_EQ(last.status, 0);
  EXPECT_EQ(reads(last).back(), final_menu("2"));

  // During the first sheet's enlargement they are drained before the continue menu, which
  // then reads from the keyboard (here: the keys run out there).
  const RunResult first = run("a b c [2 <CR>]");
  EXPECT_EQ(first.status, 3);
  EXPECT_NE(std::find(first.lines.begin(), first.lines.end(), "inkey -> 2"), first.lines.end());
}

}  // namespace
}  // namespace kikaku_test
