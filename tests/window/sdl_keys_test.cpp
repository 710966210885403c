// The window's keys: which SDL keycodes name which of the runtime's keys (the mapping of keys
// and combinations itself is the same for every frontend and tested once), and what reaches
// the program through the window.

#include "screen/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/key_description.h"

namespace screen::sdl {
namespace {

using kikaku_test::describe;

// SDL reports Num Lock among the modifiers of every key press, so cases such as Enter and Ctrl+P
// carry it to check that it changes nothing outside the keypad's digits and point.
constexpr Uint16 kNum = KMOD_NUM;

// One key press as SDL reports it, with the action it must give.
struct Case {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  // SDL's mark of a key held down. It matters by action: a held Shift+Right steps another frame,
  // while a held Ctrl+P gives "held" and so does not toggle the pause again.
  bool repeat;
  // The action in the words of describe(): "key" with the bytes the program reads in hexadecimal,
  // two of them with a leading 00 for cursor and function keys; "runtime" with the runtime's own
  // key; "held"; or "nothing".
  const char* expected;
};

class SdlKeyTest : public testing::TestWithParam<Case> {};

TEST_P(SdlKeyTest, MapsKeyDown) {
  const Case& c = GetParam();
  // Comparing descriptions lets one string stand for any kind of action and makes a failure
  // readable.
  EXPECT_EQ(describe(key_action(c.key, c.modifiers, c.repeat)), c.expected);
}

// A modifier makes a runtime key only in certain combinations: Shift with Left or Right steps
// frames, but Shift+Up is still Up; Ctrl with an arrow is the runtime's, but Ctrl+Home is still
// Home. F11 needs no modifier to be the runtime's, while F12 alone goes to the program and becomes
// Faster only with Ctrl. Keypad 8 is Up without Num Lock and gives no action with it, since it
// then types a digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyTest,
    testing::Values(
        Case{"Enter", SDLK_RETURN, kNum, false, "key 0d"},
        Case{"keypad Enter", SDLK_KP_ENTER, kNum, false, "key 0d"},
        Case{"Return2", SDLK_RETURN2, 0, false, "key 0d"},
        Case{"Backspace", SDLK_BACKSPACE, 0, false, "key 08"},
        Case{"Tab", SDLK_TAB, 0, false, "key 09"}, Case{"Esc", SDLK_ESCAPE, 0, false, "key 1b"},
        Case{"Up", SDLK_UP, 0, false, "key 00 48"}, Case{"Left", SDLK_LEFT, 0, false, "key 00 4b"},
        Case{"Right", SDLK_RIGHT, 0, false, "key 00 4d"},
        Case{"Down", SDLK_DOWN, 0, false, "key 00 50"},
        Case{"Home", SDLK_HOME, 0, false, "key 00 47"},
        Case{"End", SDLK_END, 0, false, "key 00 4f"},
        Case{"PageUp", SDLK_PAGEUP, 0, false, "key 00 49"},
        Case{"PageDown", SDLK_PAGEDOWN, 0, false, "key 00 51"},
        Case{"Insert", SDLK_INSERT, 0, false, "key 00 52"},
        Case{"Delete", SDLK_DELETE, 0, false, "key 00 53"},
        Case{"F1", SDLK_F1, 0, false, "key 00 3b"}, Case{"F10", SDLK_F10, 0, false, "key 00 44"},
        Case{"F12", SDLK_F12, 0, false, "key 00 86"},
        Case{"Shift+Left steps a frame back", SDLK_LEFT, KMOD_LSHIFT, false, "runtime FrameBack"},
        Case{"held Shift+Right steps on again", SDLK_RIGHT, KMOD_RSHIFT, true,
             "runtime FrameForward"},
        Case{"Shift+Up is still Up", SDLK_UP, KMOD_LSHIFT, false, "key 00 48"},
        Case{"Ctrl+Home is still Home", SDLK_HOME, KMOD_LCTRL, false, "key 00 47"},
        Case{"Ctrl+Left goes back", SDLK_LEFT, KMOD_LCTRL, false, "runtime Back"},
        Case{"right Ctrl+Right skips", SDLK_RIGHT, KMOD_RCTRL, false, "runtime Skip"},
        // The keypad: cursor keys without Num Lock, text with it.
        Case{"keypad 8 without Num Lock", SDLK_KP_8, 0, false, "key 00 48"},
        Case{"keypad 0 without Num Lock", SDLK_KP_0, 0, false, "key 00 52"},
        Case{"keypad . without Num Lock", SDLK_KP_PERIOD, 0, false, "key 00 53"},
        Case{"keypad 8 with Num Lock", SDLK_KP_8, kNum, false, "nothing"},
        // Printable keys arrive as text input; modifiers alone give nothing.
        Case{"letter", SDLK_a, 0, false, "nothing"}, Case{"space", SDLK_SPACE, 0, false, "nothing"},
        Case{"P", SDLK_p, 0, false, "nothing"},
        Case{"Shift", SDLK_LSHIFT, KMOD_LSHIFT, false, "nothing"},
        Case{"Ctrl", SDLK_RCTRL, KMOD_RCTRL, false, "nothing"},
        Case{"Ctrl+A", SDLK_a, KMOD_LCTRL, false, "nothing"},
        // The runtime's own keys, with either Ctrl or Alt key.
        Case{"F11", SDLK_F11, 0, false, "runtime ToggleFullscreen"},
        Case{"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false, "runtime ToggleFullscreen"},
        Case{"Pause", SDLK_PAUSE, 0, false, "runtime TogglePause"},
        Case{"right Ctrl+P", SDLK_p, KMOD_RCTRL | kNum, false, "runtime TogglePause"},
        Case{"Ctrl+F11", SDLK_F11, KMOD_LCTRL, false, "runtime Slower"},
        Case{"Ctrl+F12", SDLK_F12, KMOD_RCTRL, false, "runtime Faster"},
        Case{"Ctrl+Down", SDLK_DOWN, KMOD_LCTRL, false, "runtime Slower"},
        Case{"right Ctrl+Up", SDLK_UP, KMOD_RCTRL | kNum, false, "runtime Faster"},
        Case{"held Ctrl+P", SDLK_p, KMOD_LCTRL, true, "held"}),
    [](const testing::TestParamInfo<Case>& case_info) {
      // GoogleTest takes only letters, digits and underscores in a parameter's name and wants each
      // name once, so descriptions with spaces and plus signs go through test_name, and a new case
      // needs a name of its own.
      return kikaku_test::test_name(case_info.param.name);
    });

// At a key wait the window takes no text input: a printable key types what its keycode names.
struct TextCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  // No value means that the key types no text. Enter, Delete and the keypad's digits without Num
  // Lock are such keys: key_action already gives them as keys, and text as well would enter them
  // twice.
  std::optional<std::string> expected;
};

class SdlKeyTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SdlKeyTextTest, TypesTheKeysCharacter) {
  const TextCase& c = GetParam();
  EXPECT_EQ(key_text(c.key, c.modifiers), c.expected);
}

// Shift and Caps Lock together cancel out, so the letter is small again. Shift changes only the
// case of letters here: Shift+1 stays "1", because the keycode names the key's unshifted character
// and not what the layout puts above it. A printable key's keycode is its Unicode code point, so
// 0xE9 gives "é". Keypad digits need Num Lock to type, but the keypad's plus does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyTextTest,
    testing::Values(TextCase{"letter", SDLK_a, 0, "a"},
                    TextCase{"Shift+letter", SDLK_a, KMOD_LSHIFT, "A"},
                    TextCase{"Caps Lock letter", SDLK_a, KMOD_CAPS, "A"},
                    TextCase{"Shift+Caps Lock letter", SDLK_a, KMOD_CAPS | KMOD_RSHIFT, "a"},
                    TextCase{"Shift+digit is the digit", SDLK_1, KMOD_LSHIFT, "1"},
                    TextCase{"space", SDLK_SPACE, 0, " "},
                    TextCase{"a layout's own letter", 0xE9, 0, "é"},
                    TextCase{"keypad digit with Num Lock", SDLK_KP_7, kNum, "7"},
                    TextCase{"keypad digit without Num Lock", SDLK_KP_7, 0, std::nullopt},
                    TextCase{"keypad plus", SDLK_KP_PLUS, 0, "+"},
                    TextCase{"Ctrl+letter", SDLK_a, KMOD_LCTRL, std::nullopt},
                    TextCase{"Alt+letter", SDLK_a, KMOD_LALT, std::nullopt},
                    TextCase{"Enter", SDLK_RETURN, 0, std::nullopt},
                    TextCase{"Delete", SDLK_DELETE, 0, std::nullopt},
                    TextCase{"Shift", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt}),
    [](const testing::TestParamInfo<TextCase>& case_info) {
      return kikaku_test::test_name(case_info.param.name);
    });

}  // namespace
}  // namespace screen::sdl
