/*
 * Checks how a line of keyboard input is edited and what it finally answers. Each table row feeds
 * its keys, in order, to a fresh editor and then compares the shown text, the returned answer and
 * the finished flag. A separate test covers a two-byte character whose second byte could be
 * mistaken for a character of its own.
 */
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace screen {
namespace {

using namespace std::string_view_literals;

// One typing session and its outcome. The echo and the answer differ only where trimming matters:
// typing blank, 1, blank shows " 1 " but answers "1".
struct EditCase {
  const char* what;
  // Keys holding a zero byte need the sv suffix; built from a plain literal, the view would end
  // before that byte and be empty.
  std::vector<std::string_view> keys;  // code page 932 key texts
  // Counted in bytes, not characters: with capacity 3 and "12" entered, a two-byte character would
  // need 4 and is dropped, yet "3" still fits.
  std::size_t capacity;
  std::string_view echo;    // the line as shown before Enter
  std::string_view answer;  // what the read returns
  bool done;
};

class LineEditorCases : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorCases, EditsAndAnswers) {
  const EditCase& c = GetParam();
  LineEditor editor(c.capacity);
  for (std::string_view key : c.keys) editor.feed(Key(key));
  EXPECT_EQ(editor.text(), c.echo);
  EXPECT_EQ(editor.answer(), c.answer);
  EXPECT_EQ(editor.done(), c.done);
}

// "あ" is 0x82 0xA0, "２" 0x82 0x51, the full-width blank 0x81 0x40.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorCases,
    testing::Values(
        EditCase{"plain answer", {"2", "\r"}, 6, "2", "2", true},
        EditCase{"enter alone is the empty answer", {"\r"}, 6, "", "", true},
        EditCase{"blanks are trimmed", {" ", "1", " ", "\r"}, 6, " 1 ", "1", true},
        EditCase{"full-width blanks are trimmed",
                 {"\x81\x40"sv, "2", "\x81\x40"sv, "\r"},
                 6,
                 "\x81\x40"
                 "2\x81\x40",
                 "2",
                 true},
        EditCase{"inner blanks stay", {"1", " ", "2", "\r"}, 6, "1 2", "1 2", true},
        EditCase{"full-width digits enter as one byte",
                 {"\x82\x4F"sv, "\x82\x51"sv, "\x82\x58"sv, "\r"},
                 6,
                 "029",
                 "029",
                 true},
        EditCase{
            "double-byte characters enter whole", {"\x82\xA0"sv}, 6, "\x82\xA0", "\x82\xA0", false},
        EditCase{"backspace removes a double-byte character whole",
                 {"1", "\x82\xA0"sv, "\b"},
                 6,
                 "1",
                 "1",
                 false},
        EditCase{"backspace on the empty line does nothing", {"\b", "\b"}, 6, "", "", false},
        EditCase{"esc clears the line", {"1", "2", "\x1b", "3"}, 6, "3", "3", false},
        EditCase{"keys that give no character are ignored",
                 {"\0H"sv, "\t", "\0S"sv, "\x7f", "1"},
                 6,
                 "1",
                 "1",
                 false},
        EditCase{"a lone lead byte is ignored", {"\x82", "1"}, 6, "1", "1", false},
        EditCase{"the capacity caps the line", {"1", "2", "3", "4"}, 3, "123", "123", false},
        EditCase{"a double-byte character that does not fit is ignored",
                 {"1", "2", "\x82\xA0"sv, "3"},
                 3,
                 "123",
                 "123",
                 false},
        EditCase{"half-width katakana enter", {"\xB1"}, 6, "\xB1", "\xB1", false},
        EditCase{"keys after enter are not taken", {"1", "\r", "2"}, 6, "1", "1", true}),
    [](const testing::TestParamInfo<EditCase>& param) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // descriptions must differ in more than punctuation. "half-width katakana enter" becomes
      // half_width_katakana_enter.
      for (const char* p = param.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
      return name;
    });

TEST(LineEditor, BackspaceFindsCharactersWhoseTrailByteLooksLikeAOneByteCode) {
  // 0x83 0x5C is a katakana whose trail byte is a backslash: removing the last character
  // of "ソ1" must leave "ソ" whole, and removing it again must leave nothing.
  LineEditor editor(6);
  editor.feed(Key("\x83\x5C"sv));
  editor.feed(Key("1"));
  editor.feed(Key("\b"));
  EXPECT_EQ(editor.text(), "\x83\x5C"sv);
  // Looking at the last byte alone would take 0x5C for a whole character and leave a stray 0x83
  // behind.
  editor.feed(Key("\b"));
  EXPECT_EQ(editor.text(), "");
}

}  // namespace
}  // namespace screen
