// Where the input method's window goes as a line input's echo grows: after the caret row's
// text, in cells.

#include "screen/sdl/line_caret.h"

#include <gtest/gtest.h>

#include <string>

namespace screen::sdl {
namespace {

// A screen whose row 2 is `row` and whose other rows are empty.
std::string screen_with_row(const std::string& row) {
  return "\ntitle\n" + row + "\n" + std::string(22, '\n');
}

struct CaretCase {
  const char* row;
  int start_column;
  int expected;
};

class LineCaretTest : public testing::TestWithParam<CaretCase> {};

TEST_P(LineCaretTest, FollowsEcho) {
  const CaretCase& c = GetParam();
  EXPECT_EQ(line_caret({c.start_column, 2}, screen_with_row(c.row)), (CellPosition{c.expected, 2}))
      << c.row;
}

INSTANTIATE_TEST_SUITE_P(
    Echoes, LineCaretTest,
    testing::Values(CaretCase{"   番号 ", 8, 8},      // no echo yet: the prompt's space is trimmed
                    CaretCase{"   番号 12", 8, 10},   // two one-byte characters
                    CaretCase{"   番号 １ｱ", 8, 11},  // a double-byte and a half-width one
                    CaretCase{"", 0, 0},
                    CaretCase{"                                                            "
                              "                    xyz",
                              70, 79}));  // never past the last column

TEST(LineCaretTest, TextShorterThanCaretRowKeepsStart) {
  EXPECT_EQ(line_caret({5, 20}, "a\nb\n"), (CellPosition{5, 20}));
}

}  // namespace
}  // namespace screen::sdl
