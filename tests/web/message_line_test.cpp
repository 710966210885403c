// The message line's text as the page captions it: one row of the screen's text from a cell
// on, counting a double-byte character as two cells, without the blanks at its end; and the
// messages the page tells: each once, never the echo of a line read.

#include "screen/web/message_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace screen::web {
namespace {

struct Case {
  const char* name;
  std::string text;
  CellPosition start;
  std::string expected;
};

class TextFromCellTest : public testing::TestWithParam<Case> {};

TEST_P(TextFromCellTest, TakesTheRowFromTheCell) {
  const Case& c = GetParam();
  EXPECT_EQ(text_from_cell(c.text, c.start), c.expected) << c.name;
}

const std::string kTitleRow = "  =============" + std::string(15, ' ') + "用紙の半分です。";

INSTANTIATE_TEST_SUITE_P(
    Rows, TextFromCellTest,
    testing::Values(Case{"the message after the title's rule",
                         "\n\n" + kTitleRow + "\n\n",
                         {30, 2},
                         "用紙の半分です。"},
                    Case{"the row asked for", "a\nb\nc\n", {0, 1}, "b"},
                    Case{"a double-byte character takes two cells", "漢字ab\n", {4, 0}, "ab"},
                    Case{"from the second cell of two", "漢字ab\n", {2, 0}, "字ab"},
                    Case{"a half-width katakana takes one", "ｱｲab\n", {2, 0}, "ab"},
                    Case{"blanks at the end, full-width too",
                         "メニュー　２：終了　 \n",
                         {0, 0},
                         "メニュー　２：終了"},
                    Case{"a blank row", "\n\n\n", {30, 1}, ""},
                    Case{"past the last row", "a\n", {0, 24}, ""},
                    Case{"a row shorter than the column", "abc\n", {30, 0}, ""}));

// The message line is row 0 from column 0 here; each step is the screen's text changing
// (a text) or a read beginning ("<keys>", "<line>"), and what the page is told at it.
struct Step {
  const char* event;
  std::optional<std::string> told;
};

void expect_told(const std::vector<Step>& steps) {
  MessageLine line({0, 0});
  for (const Step& step : steps) {
    const std::string event = step.event;
    const std::optional<std::string> told = event == "<keys>"   ? line.read_started(false)
                                            : event == "<line>" ? line.read_started(true)
                                                                : line.changed(event + "\n");
    EXPECT_EQ(told, step.told) << "at " << event;
  }
}

TEST(MessageLine, TellsEachMessageOnceAtAKeyWait) {
  expect_told({{"Turning", "Turning"},
               {"<keys>", std::nullopt},
               {"Turning", std::nullopt},
               {"", ""},
               {"Sliding", "Sliding"}});
}

TEST(MessageLine, NeverTellsTheEchoOfALineRead) {
  expect_told({{"Menu 1 2", "Menu 1 2"},
               {"<line>", std::nullopt},
               {"Menu 1 2 2", std::nullopt},
               {"Menu 1 2", std::nullopt},
               {"Menu 1 2 1", std::nullopt},
               // The read is over: the line is cleared, and the lesson goes on.
               {"", ""},
               {"Half", "Half"}});
}

TEST(MessageLine, TellsAMenuThatAsksAgainOnceMore) {
  expect_told({{"Final", "Final"},
               {"<line>", std::nullopt},
               {"Final 3", std::nullopt},
               // Cleared and asked again, with no frame in between.
               {"Final", std::nullopt},
               {"<line>", "Final"},
               {"Final 2", std::nullopt}});
}

TEST(MessageLine, TellsTheNextMenuAfterALineRead) {
  expect_told({{"Go on?", "Go on?"},
               {"<line>", std::nullopt},
               {"Go on? 2", std::nullopt},
               {"Again?", "Again?"},
               {"<line>", std::nullopt}});
}

}  // namespace
}  // namespace screen::web
