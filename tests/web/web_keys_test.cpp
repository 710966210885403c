// The page's keys: which DOM key values name which of the runtime's keys (the mapping of keys
// and combinations itself is the same for every frontend and tested once), and which the page
// leaves to the browser.

#include "screen/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

namespace screen::web {
namespace {

using kikaku_test::describe;

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};

struct Case {
  const char* name;
  const char* key;
  Modifiers modifiers;
  bool repeat;
  const char* expected;  // "nothing": the browser's
};

class WebKeyTest : public testing::TestWithParam<Case> {};

TEST_P(WebKeyTest, MapsKeyDown) {
  const Case& c = GetParam();
  EXPECT_EQ(describe(key_action(c.key, c.modifiers, c.repeat)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyTest,
    testing::Values(
        Case{"Enter", "Enter", kNone, false, "key 0d"},
        Case{"Backspace", "Backspace", kNone, false, "key 08"},
        Case{"Esc", "Escape", kNone, false, "key 1b"},
        Case{"Esc the older name", "Esc", kNone, false, "key 1b"},
        Case{"Up", "ArrowUp", kNone, false, "key 00 48"},
        Case{"Left", "ArrowLeft", kNone, false, "key 00 4b"},
        Case{"Right", "ArrowRight", kNone, false, "key 00 4d"},
        Case{"Down", "ArrowDown", kNone, false, "key 00 50"},
        Case{"Down the older name", "Down", kNone, false, "key 00 50"},
        Case{"Home", "Home", kNone, false, "key 00 47"},
        Case{"End", "End", kNone, false, "key 00 4f"},
        Case{"PageUp", "PageUp", kNone, false, "key 00 49"},
        Case{"PageDown", "PageDown", kNone, false, "key 00 51"},
        Case{"Insert", "Insert", kNone, false, "key 00 52"},
        Case{"Delete", "Delete", kNone, false, "key 00 53"},
        Case{"Del the older name", "Del", kNone, false, "key 00 53"},
        // Tab moves the focus on: the page never traps the keyboard; the function keys but
        // F11 are the browser's (F5 reloads, F6 reaches the address bar, F12 its tools).
        Case{"Tab", "Tab", kNone, false, "nothing"}, Case{"F1", "F1", kNone, false, "nothing"},
        Case{"F5", "F5", kNone, false, "nothing"}, Case{"F6", "F6", kNone, false, "nothing"},
        Case{"F10", "F10", kNone, false, "nothing"}, Case{"F12", "F12", kNone, false, "nothing"},
        Case{"held F5", "F5", kNone, true, "nothing"},
        // Printable keys arrive as text input; modifiers alone and unknown keys give nothing.
        Case{"letter", "a", kNone, false, "nothing"}, Case{"space", " ", kNone, false, "nothing"},
        Case{"P", "p", kNone, false, "nothing"},
        Case{"an input method's key", "Process", kNone, false, "nothing"},
        Case{"Shift", "Shift", kNone, false, "nothing"},
        Case{"F13", "F13", kNone, false, "nothing"}, Case{"F", "F", kNone, false, "nothing"},
        // The browser keeps its combinations.
        Case{"Ctrl+A", "a", kCtrl, false, "nothing"},
        Case{"Alt+Left goes back", "ArrowLeft", kAlt, false, "nothing"},
        // The runtime's own keys.
        Case{"F11", "F11", kNone, false, "runtime ToggleFullscreen"},
        Case{"Alt+Enter", "Enter", kAlt, false, "runtime ToggleFullscreen"},
        Case{"Pause", "Pause", kNone, false, "runtime TogglePause"},
        Case{"Ctrl+P", "p", kCtrl, false, "runtime TogglePause"},
        Case{"Ctrl+Shift+P", "P", kCtrl, false, "runtime TogglePause"},
        Case{"Ctrl+F11", "F11", kCtrl, false, "runtime Slower"},
        Case{"Ctrl+F12", "F12", kCtrl, false, "runtime Faster"},
        Case{"Ctrl+ArrowDown", "ArrowDown", kCtrl, false, "runtime Slower"},
        Case{"Ctrl+ArrowUp", "ArrowUp", kCtrl, false, "runtime Faster"},
        Case{"held F11", "F11", kNone, true, "held"}),
    [](const testing::TestParamInfo<Case>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

// At a line read the digit row and the numeric pad type their digits by their place.
struct DigitCase {
  const char* name;
  const char* key;
  const char* code;
  Modifiers modifiers;
  char expected;  // 0: no digit, the key is what it is
};

class DigitByPlaceTest : public testing::TestWithParam<DigitCase> {};

TEST_P(DigitByPlaceTest, TypesTheDigitOfTheKeysPlace) {
  const DigitCase& c = GetParam();
  EXPECT_EQ(digit_by_place(c.key, c.code, c.modifiers).value_or('\0'), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DigitByPlaceTest,
    testing::Values(DigitCase{"the key marked 2 on AZERTY", "é", "Digit2", kNone, '2'},
                    DigitCase{"the key marked 1 on AZERTY", "&", "Digit1", kNone, '1'},
                    DigitCase{"a digit that is a digit", "2", "Digit2", kNone, '2'},
                    DigitCase{"the numeric pad", "1", "Numpad1", kNone, '1'},
                    DigitCase{"the numeric pad's 0", "0", "Numpad0", kNone, '0'},
                    DigitCase{"the numeric pad without Num Lock", "End", "Numpad1", kNone, 0},
                    DigitCase{"a combination", "é", "Digit2", kCtrl, 0},
                    DigitCase{"a letter", "a", "KeyQ", kNone, 0},
                    DigitCase{"the pad's Enter", "Enter", "NumpadEnter", kNone, 0},
                    DigitCase{"the pad's plus", "+", "NumpadAdd", kNone, 0},
                    DigitCase{"an unknown code", "2", "", kNone, 0}),
    [](const testing::TestParamInfo<DigitCase>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

// Outside a line read a key press types its text itself, whatever an input method makes of it.
struct PressCase {
  const char* name;
  const char* key;
  const char* code;
  Modifiers modifiers;
  const char* expected;  // nullptr: no text
};

class TextOfKeyPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(TextOfKeyPressTest, TypesTheKeysText) {
  const PressCase& c = GetParam();
  const auto typed = text_of_key_press(c.key, c.code, c.modifiers);
  if (c.expected == nullptr) {
    EXPECT_FALSE(typed) << *typed;
  } else {
    EXPECT_EQ(typed.value_or("(nothing)"), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextOfKeyPressTest,
    testing::Values(PressCase{"a letter", "a", "KeyA", kNone, "a"},
                    PressCase{"a capital", "A", "KeyA", kNone, "A"},
                    PressCase{"a full-width digit", "２", "Digit2", kNone, "２"},
                    PressCase{"a Cyrillic letter", "ф", "KeyA", kNone, "ф"},
                    PressCase{"a letter code page 932 lacks", "é", "Digit2", kNone, "2"},
                    PressCase{"an input method's letter", "Process", "KeyA", kNone, "a"},
                    PressCase{"an input method's digit", "Process", "Numpad7", kNone, "7"},
                    PressCase{"an input method's space", "Process", "Space", kNone, " "},
                    PressCase{"a dead key", "Dead", "BracketLeft", kNone, " "},
                    PressCase{"an unknown key", "Unidentified", "", kNone, " "},
                    PressCase{"a key with a name", "Shift", "ShiftLeft", kNone, nullptr},
                    PressCase{"Tab", "Tab", "Tab", kNone, nullptr},
                    PressCase{"a combination", "a", "KeyA", kCtrl, nullptr},
                    PressCase{"an input method's combination", "Process", "KeyA", kAlt, nullptr}),
    [](const testing::TestParamInfo<PressCase>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

TEST(CharactersCp932Lacks, AreTheOnesTheRuntimeIgnores) {
  EXPECT_EQ(characters_cp932_lacks("1２漢ｱ"), "");
  EXPECT_EQ(characters_cp932_lacks("〜−"), "");  // typed look-alikes of its own characters
  EXPECT_EQ(characters_cp932_lacks("é"), "é");
  EXPECT_EQ(characters_cp932_lacks("aüb😀"), "ü😀");
}

}  // namespace
}  // namespace screen::web
