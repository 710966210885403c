// Every language's texts fit their places: each message and menu on the message line, from
// the column its catalog's layout entry gives to column 69 (where clearing the line ends), a
// menu with room after it for its answer and the caret; the title between the rules.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>

#include "demo/layout.h"
#include "demo/texts.h"
#include "screen/catalogs.h"
#include "screen/cp932.h"
#include "screen/unicode_font.h"

namespace demo {
namespace {

// The cells a text of the language shown takes: a byte each in code page 932, one or two
// for each character of a UTF-8 text.
int cells(const std::string& text) {
  if (texts().encoding == screen::TextEncoding::Cp932) return static_cast<int>(text.size());
  int count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto character = screen::cp932::next_utf8(text, pos);
    count += character ? screen::unicode_font::cells(character->code_point) : 1;
    pos += character ? character->length : 1;
  }
  return count;
}

// The column a catalog's layout entry names, or `fallback` where it has none.
int entry_column(std::string_view language, std::string_view entry, int fallback) {
  const std::string_view given = screen::catalogs::translate(language, entry);
  int value = fallback;
  std::from_chars(given.data(), given.data() + given.size(), value);
  return value;
}

// The cells after the prompt a menu leaves at least: its answer, and the caret after it.
constexpr int kAnswerRoom = 2;
// The column after the title's last cell: the rules above and below it end at column 14.
constexpr int kTitleEnd = 15;

class Language : public testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override { screen::catalogs::use(GetParam()); }
  void TearDown() override { screen::catalogs::use("ja"); }
};

TEST_P(Language, TakesTheLayoutItsCatalogGives) {
  EXPECT_EQ(texts().message_column, entry_column(GetParam(), "layout: message column", 30));
  EXPECT_EQ(texts().title_column, entry_column(GetParam(), "layout: title column", 3));
}

TEST_P(Language, FitsItsLongestMessageAndMenuOnTheMessageLine) {
  const Texts& t = texts();
  struct Text {
    const std::string* text;
    int room_after;  // cells it must leave before the line's end
    int needs() const { return cells(*text) + room_after; }
  };
  Text longest{&t.half_of_sheet, 0};
  for (const Text& text :
       {Text{&t.turning, 0}, Text{&t.sliding, 0}, Text{&t.enlarging, 0},
        Text{&t.continue_prompt, kAnswerRoom}, Text{&t.final_prompt, kAnswerRoom}}) {
    if (text.needs() > longest.needs()) longest = text;
  }
  const int end = t.message_column + longest.needs();
  EXPECT_LE(end, layout::kMessageEnd)
      << GetParam() << ": \"" << *longest.text << "\" from column " << t.message_column
      << " needs the line to end at column " << end - 1 << ", not " << layout::kMessageEnd - 1;
}

TEST_P(Language, FitsItsTitleBetweenTheRules) {
  const Texts& t = texts();
  EXPECT_LE(t.title_column + cells(t.title), kTitleEnd)
      << GetParam() << ": \"" << t.title << "\" from column " << t.title_column;
}

INSTANTIATE_TEST_SUITE_P(Every, Language, testing::ValuesIn(screen::catalogs::languages()),
                         [](const testing::TestParamInfo<std::string_view>& param) {
                           return std::string(param.param);
                         });

}  // namespace
}  // namespace demo
