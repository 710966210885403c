// The message line's text as the page captions it: one row of the screen's text from a cell
// on, counting a double-byte character as two cells, without the blanks at its end.

#include "screen/web/message_line.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace screen::web
