#include "screen/runtime.h"

#include <gtest/gtest.h>

#include <limits>

#include "screen/program_exit.h"
#include "support/scripted_frontend.h"

namespace screen {
namespace {

using kikaku_test::LineTracer;
using kikaku_test::ScriptedFrontend;
using namespace std::string_view_literals;

// The continue menu's prompt: 34 cells, so at column 30 it ends before column 64.
const std::string kPrompt = std::string(34, 'p');
// Where the echo of a line read ends: the message line's end, as the lesson has it.
constexpr int kEchoEnd = 70;

int count_colour(const Framebuffer& fb, std::uint8_t colour) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += fb.at(x, y) == colour;
  return n;
}

TEST(RuntimeLine, OpsAndShapes) {
  // Drawn onto colour 3, so that overwriting (colour 5 stays 5) and exclusive-or (3 ^ 5 = 6)
  // leave different colours.
  struct Case {
    int op, colour, shape, fill;
    std::uint8_t result;  // the colour of the figure's pixels afterwards
    int pixels;           // how many pixels have it (a colour index is taken modulo 16)
  };
  for (const Case c : {Case{0, 5, 0, 0, 5, 11}, Case{4, 5, 0, 0, 6, 11}, Case{0, 5, 1, 0, 5, 40},
                       Case{4, 5, 1, 0, 6, 40}, Case{0, 1, 2, 5, 5, 121}, Case{4, 1, 2, 5, 6, 121},
                       Case{1, 5, 0, 0, 5, 0}, Case{0, 5, 3, 0, 5, 0}, Case{0, 21, 0, 0, 5, 11}}) {
    ScriptedFrontend frontend;
    Runtime rt(frontend);
    rt.line(0, 0, 639, 399, 0, 3, 2, 3, 0);
    rt.line(10, 10, 20, 20, c.op, c.colour, c.shape, c.fill, -1);
    EXPECT_EQ(count_colour(rt.screen().drawing(), c.result), c.pixels)
        << "op " << c.op << " shape " << c.shape;
    EXPECT_EQ(count_colour(rt.screen().drawing(), 3), kWidth * kHeight - c.pixels)
        << "op " << c.op << " shape " << c.shape;
  }
}

TEST(RuntimeLine, NonFiniteCoordinatesDrawNothing) {
  ScriptedFrontend frontend;
  Runtime rt(frontend);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  rt.line(nan, 0, 10, 10, 0, 5, 0, 0, -1);
  rt.line(0, 0, inf, 10, 0, 5, 1, 0, -1);
  rt.line(-inf, -inf, inf, inf, 0, 5, 2, 5, 0);
  rt.line(-1e30F, 5, 1e30F, 5, 0, 5, 0, 0, -1);  // huge but finite: clamped, then clipped
  EXPECT_EQ(count_colour(rt.screen().drawing(), 5), kWidth);
}

TEST(RuntimeInput, WaitsForKeysAndServicesNothingForInkey) {
  ScriptedFrontend frontend({"a", std::string("\0H", 2)});
  Runtime rt(frontend);
  EXPECT_EQ(rt.inkey(), "");
  EXPECT_EQ(frontend.waits, 0);
  EXPECT_EQ(frontend.polls, 0);
  EXPECT_EQ(rt.input(2), "a\0H"sv);
  EXPECT_EQ(frontend.waits, 2);
  EXPECT_EQ(frontend.reads, 1);
  EXPECT_THROW(rt.input(1), ProgramExit);
}

TEST(RuntimeInput, PendingKeysAnswerWithoutWaiting) {
  ScriptedFrontend frontend;
  Runtime rt(frontend);
  frontend.busy_keys = {"x", "y"};
  rt.check_events();  // the very first service polls the frontend
  EXPECT_EQ(frontend.polls, 1);
  EXPECT_EQ(rt.input(1), "x");
  EXPECT_EQ(rt.inkey(), "y");
  EXPECT_EQ(frontend.waits, 0);
}

TEST(RuntimeLineInput, EchoesWithACaretAndReturnsTheTrimmedAnswer) {
  ScriptedFrontend frontend({" ", "2", "\r"});
  Runtime rt(frontend);
  rt.locate(30, 2);
  EXPECT_EQ(rt.input_line(kPrompt, kEchoEnd), "2");
  const TextLayer& text = rt.screen().text();
  EXPECT_EQ(text.row_text(2, 30, 36), kPrompt + " 2");
  EXPECT_FALSE(text.caret().has_value());
}

TEST(RuntimeLineInput, TheEchoNeverPassesItsEndColumn) {
  std::vector<std::string> keys(20, "9");
  keys.emplace_back("\x82\xA0");  // a double-byte character that no longer fits
  keys.emplace_back("\r");
  ScriptedFrontend frontend(keys);
  Runtime rt(frontend);
  rt.locate(30, 2);
  EXPECT_EQ(rt.input_line(kPrompt, kEchoEnd), "999999");
  EXPECT_EQ(rt.screen().text().row_text(2, 64, 16), "999999          ");
  // Clearing the message line removes prompt and echo alike.
  rt.locate(30, 2);
  rt.print(Runtime::space(40), 0);
  EXPECT_EQ(rt.screen().text().row_text(2), std::string(80, ' '));
}

TEST(RuntimeLineInput, BackspaceAndEscEraseTheirEcho) {
  ScriptedFrontend frontend({"1", "2", "\b", "\x82\xA0", "\x1b", "3", "\r"});
  Runtime rt(frontend);
  rt.locate(30, 2);
  EXPECT_EQ(rt.input_line(kPrompt, kEchoEnd), "3");
  EXPECT_EQ(rt.screen().text().row_text(2, 64, 6), "3     ");
}

TEST(RuntimeInput, TypedTextBecomesOneKeyPerCharacterAndUnknownCharactersAreIgnored) {
  // A frontend whose wait types a whole string, as an input method commits it.
  struct Typing : ScriptedFrontend {
    void wait(InputSink& sink, const ReadInfo&) override {
      ++waits;
      sink.type_text(waits == 1 ? "漢😀２〜" : "\r");
    }
  } frontend;
  Runtime rt(frontend);
  EXPECT_EQ(rt.input(1), "\x8A\xBF"sv);  // 漢
  EXPECT_EQ(rt.inkey(), "\x82\x51"sv);   // ２: the emoji has no code and was ignored
  EXPECT_EQ(rt.inkey(), "\x81\x60"sv);   // the wave dash an input method types is ～
  EXPECT_EQ(rt.inkey(), "");
}

TEST(RuntimePacing, PollsAtFramePointsAndPresentsOnlyAChangedScreen) {
  ScriptedFrontend frontend({"a"});
  Runtime rt(frontend);
  for (int i = 0; i < 100001; ++i) rt.check_events();
  // The first service, then six frame points in 0.1 s of virtual time.
  EXPECT_EQ(frontend.polls, 7);
  EXPECT_EQ(frontend.presents, 1);  // the start-up screen once; nothing changed since
  rt.line(0, 0, 5, 5, 0, 3, 0, 0, -1);
  rt.input(1);
  EXPECT_EQ(frontend.presents, 2);  // a wait presents a changed screen first
}

TEST(RuntimePacing, AKeyPressedWhileTheClockSleepsReachesTheQueueAtThatFramePoint) {
  // Each sleep of the pacing clock "presses" a numbered key. After an animation's last frame
  // point no other service may come before the keys are drained, so the key pressed during
  // the last sleep must already be in the queue when the pause returns.
  struct PressingTime final : TimeSource {
    Clock::time_point now() override { return now_; }
    void sleep_until(Clock::time_point when) override {
      now_ = when;
      frontend->busy_keys.push_back(std::to_string(++sleeps));
    }
    Clock::time_point now_{};
    ScriptedFrontend* frontend = nullptr;
    int sleeps = 0;
  };
  struct PacedFrontend final : ScriptedFrontend {
    TimeSource* time_source() override { return &time; }
    PressingTime time;
  } frontend;
  frontend.time.frontend = &frontend;
  Runtime rt(frontend);
  for (int i = 0; i < 100001; ++i) rt.check_events();
  // Six frame points; the first shows the start-up screen at once, without a sleep.
  ASSERT_EQ(frontend.time.sleeps, 5);
  EXPECT_EQ(frontend.presents, 1);
  std::string drained;
  for (std::string key = rt.inkey(); !key.empty(); key = rt.inkey()) drained += key;
  EXPECT_EQ(drained, "12345");
}

TEST(RuntimeLineInput, APromptCutAtTheLastRowTakesNoEcho) {
  ScriptedFrontend frontend({"1", "2", "3", "\r"});
  Runtime rt(frontend);
  rt.locate(60, 24);
  EXPECT_EQ(rt.input_line(std::string(30, 'p'), kEchoEnd), "");
  EXPECT_EQ(rt.screen().text().row_text(24, 0, 20), std::string(20, ' '));
  EXPECT_EQ(rt.screen().text().row_text(24, 60, 20), std::string(20, 'p'));
}

TEST(RuntimeTrace, FoldsEventServicesIntoOneLine) {
  ScriptedFrontend frontend({"a", "2", "\r"});
  LineTracer tracer;
  Runtime rt(frontend, &tracer);
  rt.window(0, 0, 639, 399);
  for (int i = 0; i < 100001; ++i) rt.check_events();
  rt.locate(30, 2);
  rt.input(1);
  rt.input_line("p", kEchoEnd);
  rt.inkey();
  EXPECT_THROW(rt.end(), ProgramExit);
  const std::vector<std::string> expected{
      "window 0 0 639 399", "check_events 100001", "locate 30 2", "input 1 -> a",
      "input_line p -> 2",  "inkey -> ",           "end"};
  EXPECT_EQ(tracer.lines, expected);
}

TEST(RuntimeStart, ScreenTextAndMappingStartInTheirDocumentedState) {
  ScriptedFrontend frontend;
  Runtime rt(frontend);
  EXPECT_EQ(count_colour(rt.screen().drawing(), 0), kWidth * kHeight);
  EXPECT_EQ(rt.screen().text().colour(), 7);
  EXPECT_EQ(rt.screen().text().cursor(), (TextLayer::Position{0, 0}));
  rt.line(639, 399, 639, 399, 0, 9, 0, 0, -1);  // world coordinates are pixels
  EXPECT_EQ(rt.screen().drawing().at(639, 399), 9);
  rt.color(0);
  rt.cls();
  EXPECT_EQ(rt.screen().text().colour(), 0);
}

}  // namespace
}  // namespace screen
