// The strict UTF-8 reader and writer that every text from the source and the keyboard goes
// through on its way to code page 932.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/cp932.h"

namespace {

using namespace std::string_view_literals;
using screen::cp932::append_utf8;
using screen::cp932::next_utf8;

struct Encoded {
  char32_t code_point;
  std::string_view utf8;
};

// The first and last code points of every sequence length, and both sides of the surrogates.
constexpr Encoded kBoundaries[] = {
    {0x0000, "\0"sv},
    {0x007F, "\x7F"sv},
    {0x0080, "\xC2\x80"sv},
    {0x07FF, "\xDF\xBF"sv},
    {0x0800, "\xE0\xA0\x80"sv},
    {0xD7FF, "\xED\x9F\xBF"sv},
    {0xE000, "\xEE\x80\x80"sv},
    {0xFFFF, "\xEF\xBF\xBF"sv},
    {0x10000, "\xF0\x90\x80\x80"sv},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"sv},
};

TEST(Utf8, ReadsAndWritesEverySequenceLength) {
  for (const Encoded& c : kBoundaries) {
    SCOPED_TRACE(static_cast<unsigned>(c.code_point));
    const auto read = next_utf8(c.utf8, 0);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->code_point, c.code_point);
    EXPECT_EQ(read->length, c.utf8.size());
    std::string written;
    append_utf8(written, c.code_point);
    EXPECT_EQ(written, c.utf8);
  }
}

TEST(Utf8, RejectsMalformedSequences) {
  constexpr std::string_view kMalformed[] = {
      "\x80"sv,              // continuation byte with no opening
      "\xBF"sv,              //
      "\xC0\x80"sv,          // overlong U+0000
      "\xC1\xBF"sv,          // overlong U+007F
      "\xE0\x9F\xBF"sv,      // overlong U+07FF
      "\xF0\x8F\xBF\xBF"sv,  // overlong U+FFFF
      "\xED\xA0\x80"sv,      // surrogate U+D800
      "\xED\xBF\xBF"sv,      // surrogate U+DFFF
      "\xF4\x90\x80\x80"sv,  // U+110000
      "\xF5\x80\x80\x80"sv,  //
      "\xF8\x88\x80\x80\x80"sv,
      "\xFF"sv,
      "\xC3"sv,          // truncated
      "\xE3\x81"sv,      //
      "\xF0\x9F\x98"sv,  //
      "\xE3\x41\x81"sv,  // ASCII where a continuation belongs
      "\xC3\xC3\xA9"sv,  // an opening byte where a continuation belongs
  };
  for (const std::string_view bytes : kMalformed) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    EXPECT_FALSE(next_utf8(bytes, 0).has_value());
  }
}

TEST(Utf8, ReadsAtAPositionAndNotPastTheEnd) {
  constexpr std::string_view kText = "xyあ";
  const auto read = next_utf8(kText, 2);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->code_point, U'あ');
  EXPECT_EQ(read->length, 3u);
  EXPECT_FALSE(next_utf8(kText, kText.size()).has_value());
  // The sequence may not run past the end of the view, even into valid bytes beyond it.
  EXPECT_FALSE(next_utf8(kText.substr(0, 4), 2).has_value());
}

TEST(Utf8, WritesTheReplacementCharacterForNonCharacters) {
  for (const char32_t invalid : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string written;
    append_utf8(written, invalid);
    EXPECT_EQ(written, "\xEF\xBF\xBD");
  }
}

}  // namespace
